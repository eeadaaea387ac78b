/*
 * Reads UI tree text files, where each indented line is a node with a name and number or string
 * values, into one flat node array in which node 0 is the root. AddFile is called once for each
 * file; Compile then hangs the path nodes ("A/B/C" at the top of a file) under their parents,
 * multiplies pixel values by the scaling factor, runs the button and frame checks, and encodes the
 * tree as a pre-order node table plus a pool of names and strings. In each node, numbers are kept
 * offset by 0x10000 so they stay at or above 0, and string values are kept as negative marks
 * indexing the node's strings.
 */
#include "tools/uitc/ui_tree_source.h"

#include <cctype>
#include <map>
#include <sstream>

#include "tools/pack/pack_compiler.h"

namespace {

// ASCII case-insensitive, so "BtnOk" and "btnok" count as the same sibling or top node.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Low byte first, and only the low 16 bits: 0x1234 goes out as 0x34, 0x12.
void PutU16(std::vector<uint8_t>* out, uint32_t value)
{
    out->push_back(static_cast<uint8_t>(value & 0xFF));
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Splits the part of a line after its indent into the node's name and its
// value tokens; strings come back unquoted with a leading '"' as the mark.
bool Tokenize(const std::string& text, std::vector<std::string>* tokens, std::string* error)
{
    // Spaces and tabs separate tokens; a '#' outside a string ends the line, so "a#b" yields just
    // "a". Inside quotes '#' is kept.
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"') {
            // The leading '"' marks a string token, so even an empty string "" yields a token of
            // one character, and the tokens[x][0] tests in AddFile stay in range.
            std::string value = "\"";
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= text.size() || (text[i] != '"' && text[i] != '\\')) {
                        *error = "only \\\" and \\\\ may follow a backslash";
                        return false;
                    }
                    value += text[i++];
                    continue;
                }
                value += d;
            }
            if (!closed) {
                *error = "a string is not closed";
                return false;
            }
            tokens->push_back(value);
            continue;
        }
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#')
            ++i;
        tokens->push_back(text.substr(start, i - start));
    }
    return true;
}

bool ParseNumber(const std::string& token, int32_t* value)
{
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        negative = token[i++] == '-';
    int base = 10;
    if (token.size() >= i + 2 && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= token.size())
        return false;
    int64_t result = 0;
    for (; i < token.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(token[i]));
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        if (digit >= base)
            return false;
        result = result * base + digit;
        // Stopping at 65535 while digits are still being added keeps the 64-bit sum from ever
        // overflowing, however long the token.
        if (result > 65535)
            return false;
    }
    if (negative)
        result = -result;
    if (result < -32768)
        return false;
    *value = static_cast<int32_t>(result);
    return true;
}

}  // namespace

// The returned index stays valid, but emplace_back can move the array, so a Node& taken before a
// call is not kept across it.
size_t UiTreeSource::NewNode()
{
    m_nodes.emplace_back();
    return m_nodes.size() - 1;
}

// Answers 0 for "not found": 0 is the root, which is never anyone's child. The name test is
// SameName, so case is ignored.
size_t UiTreeSource::FindChild(size_t parent, const std::string& name) const
{
    for (size_t child : m_nodes[parent].children) {
        if (SameName(m_nodes[child].name, name))
            return child;
    }
    return 0;
}

bool UiTreeSource::AddFile(const std::string& fileName, const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // The open nodes by depth: stack[d] is the last node read at depth d.
    std::vector<size_t> stack;
    // Puts the file and the line being read in front of the message and ends AddFile with false.
    auto fail = [&](const std::string& message) {
        *error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Drops the '\r' of CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        // A tab in the indent is refused; tabs after the name only separate tokens.
        if (indent < line.size() && line[indent] == '\t')
            return fail("indent with spaces, not TABs");
        std::vector<std::string> tokens;
        std::string tokenError;
        if (!Tokenize(line.substr(indent), &tokens, &tokenError))
            return fail(tokenError);
        // Blank and comment-only lines are skipped before the indent rules, so their indent never
        // matters.
        if (tokens.empty())
            continue;
        if (indent % 2 != 0)
            return fail("the indent must be a multiple of two spaces");
        const size_t depth = indent / 2;
        // stack holds one open node for each depth, so with nodes open at depths 0 and 1 a line
        // may be at depth 0, 1 or 2, but not 3; the first node of a file must be at depth 0.
        if (depth > stack.size())
            return fail("the node is indented more than one level below its parent");
        if (tokens[0][0] == '"')
            return fail("a node starts with its name, not a string");
        // Closes every node at this depth or deeper, leaving stack[depth - 1] as the parent.
        stack.resize(depth);

        const size_t node = NewNode();
        Node& n = m_nodes[node];
        n.name = tokens[0];
        n.where = fileName + ":" + std::to_string(lineNumber);
        for (size_t t = 1; t < tokens.size(); ++t) {
            if (tokens[t][0] == '"') {
                std::string converted;
                std::string convertError;
                if (!ConvertSourceText(tokens[t].substr(1), &converted, &convertError)) {
                    return fail("string: " + convertError);
                }
                n.strings.push_back(converted);
                // The first string becomes -1, the second -2. Numbers stay at or above 32768 after
                // the offset, so the sign alone tells the two apart, and Compile turns -1 - v back
                // into the string index.
                n.numbers.push_back(-1 - static_cast<int32_t>(n.strings.size() - 1));
                continue;
            }
            int32_t value = 0;
            if (!ParseNumber(tokens[t], &value)) {
                return fail("\"" + tokens[t] + "\" is neither a 16-bit number nor a string");
            }
            // Numbers are kept apart from the string marks by an offset.
            n.numbers.push_back(value + 0x10000);
        }
        // 255 because the node table stores the value count in one byte.
        if (n.numbers.size() > 255)
            return fail("a node holds at most 255 values");

        // At the top, a path node waits for Compile, while a plain top name may be written in only
        // one file (compared with SameName); other files add to it through path nodes.
        if (depth == 0) {
            if (n.name.find('/') != std::string::npos) {
                // Refuses "/A", "A/" and "A//B", so splitting the path in Compile gives no empty
                // part.
                if (n.name.front() == '/' || n.name.back() == '/' || n.name.find("//") != std::string::npos) {
                    return fail("a path node names its path as A/B/C");
                }
                m_pathNodes.push_back({n.name, node});
            } else {
                for (const auto& owner : m_topOwners) {
                    if (SameName(owner.first, n.name)) {
                        return fail("the top node \"" + n.name + "\" is also written in " + owner.second +
                                    "; add to it with a path node");
                    }
                }
                m_topOwners.push_back({n.name, fileName});
                // Plain top nodes join the root at once; path nodes join only in Compile, after
                // all of them.
                m_nodes[0].children.push_back(node);
            }
        } else {
            if (n.name.find('/') != std::string::npos)
                return fail("only a top node may be a path");
            m_nodes[stack[depth - 1]].children.push_back(node);
        }
        // stack was resized to depth, so this node becomes stack[depth], the parent of the next,
        // deeper line.
        stack.push_back(node);
    }
    return true;
}

bool UiTreeSource::ScalePixels(std::string* error)
{
    // With factor 1 nothing changes. Otherwise every node is visited once, the order of visits not
    // mattering, and the rules are asked which values of that node hold pixels, given its parent's
    // name.
    const int factor = m_scaling.Factor();
    if (factor == 1)
        return true;
    std::vector<size_t> pending{0};
    while (!pending.empty()) {
        const size_t parent = pending.back();
        pending.pop_back();
        for (size_t child : m_nodes[parent].children) {
            pending.push_back(child);
            Node& n = m_nodes[child];
            std::vector<bool> isNumber;
            for (int32_t v : n.numbers)
                isNumber.push_back(v >= 0);
            for (size_t at : m_scaling.PixelValues(m_nodes[parent].name, n.name, isNumber)) {
                // The value is decoded from the offset before it is multiplied: 100 with factor 2
                // becomes 200, while 20000 becomes 40000, which fails below.
                const int32_t value = (n.numbers[at] - 0x10000) * factor;
                if (value < -32768 || value > 32767) {
                    *error = n.where + ": value " + std::to_string(at + 1) + " times " +
                             std::to_string(factor) + " is not a 16-bit number";
                    return false;
                }
                n.numbers[at] = value + 0x10000;
            }
        }
    }
    return true;
}

bool UiTreeSource::CheckButtons(std::string* error) const
{
    // Skipped when no skin rule was read, whatever else the rules hold.
    if (m_buttons.Empty())
        return true;
    // (node, its full path)
    std::vector<std::pair<size_t, std::string>> pending;
    for (size_t top : m_nodes[0].children)
        pending.push_back({top, m_nodes[top].name});
    while (!pending.empty()) {
        const auto [node, path] = pending.back();
        pending.pop_back();
        const Node& n = m_nodes[node];
        // The path is built from the names as written, such as "Map/MapWnd/CastleInfoWnd/BtnMoat",
        // and must match a hint rule exactly for the button to keep a hint child.
        const bool guarded = m_buttons.IsButton(n.name, n.strings) && !m_buttons.KeepsItsHint(path);
        for (size_t child : n.children) {
            // "Hint_" is matched case-insensitively.
            if (guarded && SameName(m_nodes[child].name, "Hint_")) {
                *error = m_nodes[child].where + ": \"" + path +
                         "\" is a button: a hint under it would take its tap (only the buttons that keep " +
                         "their own hint may have one)";
                return false;
            }
            pending.push_back({child, path + "/" + m_nodes[child].name});
        }
    }
    return true;
}

bool UiTreeSource::Compile(std::vector<uint8_t>* pool, std::vector<uint8_t>* table, std::string* error)
{
    // Path nodes go in after every plain node, in the order they were read.
    for (const PathNode& p : m_pathNodes) {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream split(p.path);
        while (std::getline(split, part, '/'))
            parts.push_back(part);
        size_t parent = 0;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            size_t child = FindChild(parent, parts[i]);
            if (child == 0) {
                child = NewNode();
                m_nodes[child].name = parts[i];
                m_nodes[child].implicit = true;
                m_nodes[child].where = m_nodes[p.node].where;
                m_nodes[parent].children.push_back(child);
            }
            parent = child;
        }
        const size_t existing = FindChild(parent, parts.back());
        if (existing != 0) {
            *error = m_nodes[p.node].where + ": \"" + p.path + "\" is already written at " +
                     m_nodes[existing].where;
            return false;
        }
        m_nodes[p.node].name = parts.back();
        m_nodes[parent].children.push_back(p.node);
    }

    // Scaling comes first so that the button gaps and frame boxes are checked in scaled pixels.
    // The frame check is skipped while the screen width is 0.
    if (!ScalePixels(error) || !CheckButtons(error))
        return false;
    if (m_screenWidth > 0 && !ShownFramesApart(0, m_screenWidth, m_screenHeight, error))
        return false;

    // Pre-order walk: (node, depth).
    std::vector<std::pair<size_t, size_t>> order;
    std::vector<std::pair<size_t, size_t>> pending;
    // Children are pushed in reverse so they pop in their written order. The root itself is left
    // out, and top nodes get depth 0.
    for (auto it = m_nodes[0].children.rbegin(); it != m_nodes[0].children.rend(); ++it)
        pending.push_back({*it, 0});
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        order.push_back({node, depth});
        const auto& children = m_nodes[node].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({*it, depth + 1});
    }
    // The node count must fit the table's 16-bit header.
    if (order.size() > 65535) {
        *error = "the tree holds " + std::to_string(order.size()) + " nodes; at most 65535 fit";
        return false;
    }

    // Equal texts are stored once, and empty text always maps to offset 0. An offset above 65535
    // cannot be written as 16 bits, so poolFull records it and the error comes after the table is
    // built.
    pool->assign(1, 0);  // offset 0 is the empty string
    std::map<std::string, uint32_t> interned;
    bool poolFull = false;
    auto intern = [&](const std::string& text) -> uint32_t {
        if (text.empty())
            return 0;
        auto found = interned.find(text);
        if (found != interned.end())
            return found->second;
        const uint32_t offset = static_cast<uint32_t>(pool->size());
        if (offset > 65535)
            poolFull = true;
        pool->insert(pool->end(), text.begin(), text.end());
        pool->push_back(0);
        interned[text] = offset;
        return offset;
    };

    table->clear();
    PutU16(table, static_cast<uint32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        const auto [node, depth] = order[i];
        // Counts the node plus all its descendants, which follow it in pre-order at a greater
        // depth: for A(0) B(1) C(2) D(0) the spans are 3, 2, 1, 1.
        size_t end = i + 1;
        while (end < order.size() && order[end].second > depth)
            ++end;
        if (depth > 255) {
            *error = m_nodes[node].where + ": the tree is deeper than 255 levels";
            return false;
        }
        const Node& n = m_nodes[node];
        // Each record holds a 16-bit span, an 8-bit depth, an 8-bit value count and a 16-bit name
        // offset, then one 16-bit word per value.
        PutU16(table, static_cast<uint32_t>(end - i));
        table->push_back(static_cast<uint8_t>(depth));
        table->push_back(static_cast<uint8_t>(n.numbers.size()));
        PutU16(table, intern(n.name));
        for (int32_t v : n.numbers) {
            // String values are written as pool offsets, and numbers without the offset and masked
            // to 16 bits, so -1 and 65535 both come out as 0xFFFF.
            PutU16(table, v < 0 ? intern(n.strings[static_cast<size_t>(-1 - v)])
                                : static_cast<uint32_t>(v - 0x10000) & 0xFFFF);
        }
    }
    // The size test also catches a last text that starts at an offset that fits but runs past
    // 65535.
    if (poolFull || pool->size() > 65535) {
        *error = "the names and strings take " + std::to_string(pool->size()) + " bytes; at most 65535 fit";
        return false;
    }
    if (table->size() > 65535) {
        *error = "the node table takes " + std::to_string(table->size()) + " bytes; at most 65535 fit";
        return false;
    }
    return true;
}
