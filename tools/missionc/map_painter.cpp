#include "tools/missionc/map_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>

namespace {

constexpr int kSea = -1;
constexpr int kOpen = -2;
constexpr int kRiver = -3;
constexpr int kWay = -4;
constexpr int kNoise = 7;  // how far a border wanders from its grid line (the points stay 12 away)

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Smooth noise in -1..1: values on a lattice of 2^shift pixels, blended.
double Smooth(int x, int y, int shift, uint32_t seed)
{
    const int gx = x >> shift, gy = y >> shift, cell = 1 << shift;
    const double fx = (x & (cell - 1)) / double(cell), fy = (y & (cell - 1)) / double(cell);
    auto v = [&](int i, int j) {
        return (Hash(uint32_t(gx + i), uint32_t(gy + j), seed) % 2001) / 1000.0 - 1.0;
    };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    const double bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Two octaves: long bends and a little roughness.
int Wobble(int x, int y, uint32_t seed)
{
    const double n = 0.75 * Smooth(x, y, 5, seed) + 0.25 * Smooth(x, y, 3, seed ^ 0x5bd1e995u);
    return std::clamp(int(std::lround(n * kNoise * 1.3)), -kNoise, kNoise);
}

struct Grid {
    int width = 0, height = 0;
    std::vector<int> region;  // province index, kSea or kOpen
    std::vector<uint8_t> cls;
    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return kSea;
        return region[size_t(y) * width + x];
    }
};

// Distance (Chebyshev, up to limit) to the nearest pixel of another region.
int EdgeDistance(const Grid& g, int x, int y, int limit)
{
    const int me = g.At(x, y);
    for (int d = 1; d <= limit; ++d)
        for (int j = -d; j <= d; ++j)
            for (int i = -d; i <= d; ++i)
                if ((std::abs(i) == d || std::abs(j) == d) && g.At(x + i, y + j) != me)
                    return d;
    return limit + 1;
}

// Terrain marks: '4' darkest, '3' dark, '1' bright.
const char* const kMountain[] = {"....4....", "...414...", "..41.34..", ".43...34.", "43.....34"};
const char* const kHills[] = {"..33333..", ".3.....3.", "3.......3"};
const char* const kTree[] = {"..3..", ".333.", "33333", ".333.", "..4.."};

void Stamp(Grid& g, const std::vector<int>& edge, int x0, int y0, int province, const char* const* rows,
           int count)
{
    for (int j = 0; j < count; ++j)
        for (int i = 0; rows[j][i] != 0; ++i) {
            const char c = rows[j][i];
            const int x = x0 + i, y = y0 + j;
            if (c == '.' || g.At(x, y) != province)
                continue;
            const size_t k = size_t(y) * g.width + x;
            if (edge[k] <= 3)
                continue;
            g.cls[k] = uint8_t(c == '4' ? 4 : c == '3' ? 3 : 1);
        }
}

void Classify(Grid& g, int limit)
{
    g.cls.assign(g.region.size(), 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const size_t k = size_t(y) * g.width + x;
            if (g.region[k] == kSea) {
                g.cls[k] = 7;
                continue;
            }
            if (g.region[k] == kRiver) {
                g.cls[k] = 6;
                continue;
            }
            if (g.region[k] == kWay) {
                g.cls[k] = 5;
                continue;
            }
            if (g.region[k] == kOpen)
                continue;
            const int d = EdgeDistance(g, x, y, limit);
            // Full scale: a dark border, a shade and a light inner line; half
            // scale keeps the border thin.
            if (limit >= 3)
                g.cls[k] = uint8_t(d == 1 ? 4 : d == 2 ? 3 : d == 3 ? 2 : 0);
            else
                g.cls[k] = uint8_t(d == 1 ? 4 : d == 2 ? 2 : 0);
        }
}

// Two provinces that are not neighbours never touch on the map. A cut
// border is drawn as a river: every pixel of either bank that lies next to
// the other bank, and every pixel of sea or open country that lies next to
// both, so that the river runs on to the shore and opens into the sea in its
// own colour instead of ending in a gap of sea between the two coasts. Where
// the corners of two provinces on a diagonal of the grid meet along a pixel
// edge, the pixels on that edge are river too. A third province's pixels
// stay its own where the river passes its corner.
template <typename IsCut, typename Borders>
void PaintRivers(Grid& g, const IsCut& isCut, const Borders& borders)
{
    std::vector<int> river = g.region;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int me = g.At(x, y);
            int near[9];
            int count = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    if (const int r = g.At(x + i, y + j);
                        r >= 0 && std::find(near, near + count, r) == near + count)
                        near[count++] = r;
            bool cut = false;
            for (int a = 0; a < count && !cut; ++a)
                for (int b = a + 1; b < count && !cut; ++b)
                    cut = (me < 0 || me == near[a] || me == near[b]) && isCut(near[a], near[b]);
            for (auto [i, j] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int r = g.At(x + i, y + j);
                cut = cut || (me >= 0 && r >= 0 && r != me && !borders(me, r));
            }
            if (cut)
                river[size_t(y) * g.width + x] = kRiver;
        }
    g.region = std::move(river);
}

// Two provinces joined by a link (a bridge, a pass) that do not touch on
// the map get a way from the land of one to the land of the other, two
// pixels wide, where it costs least: over sea, open country and the edges of
// the provinces between, along the borders they share, across a river only
// where nothing else leads on, and never through the middle of a third
// province, where its castle and its army stand.
void PaintWay(Grid& g, int a, int b)
{
    const int W = g.width, H = g.height;
    constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (g.At(x, y) == a)
                for (const auto& d : kDirections)
                    if (g.At(x + d[0], y + d[1]) == b)
                        return;
    auto cost = [&g](int x, int y) {
        const int r = g.At(x, y);
        if (r == kWay)
            return 1;
        if (r == kSea || r == kOpen)
            return 2;
        if (r == kRiver)
            return 12;
        const int edge = EdgeDistance(g, x, y, 3);
        return edge == 1 ? 3 : edge == 2 ? 10 : 200;
    };
    constexpr int kUnreached = std::numeric_limits<int>::max();
    std::vector<int> distance(g.region.size(), kUnreached);
    std::vector<int> from(g.region.size(), -1);
    using Step = std::pair<int, int>;  // distance, pixel
    std::priority_queue<Step, std::vector<Step>, std::greater<Step>> open;
    for (int k = 0; k < W * H; ++k)
        if (g.region[size_t(k)] == a) {
            distance[size_t(k)] = 0;
            open.emplace(0, k);
        }
    int reached = -1;
    while (!open.empty() && reached < 0) {
        const auto [d, k] = open.top();
        open.pop();
        if (d != distance[size_t(k)])
            continue;
        const int x = k % W, y = k / W;
        for (const auto& dir : kDirections) {
            const int nx = x + dir[0], ny = y + dir[1];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                continue;
            const int n = ny * W + nx;
            const int r = g.region[size_t(n)];
            if (r == a)
                continue;
            if (r == b) {
                reached = k;
                break;
            }
            const int nd = d + cost(nx, ny);
            if (nd < distance[size_t(n)]) {
                distance[size_t(n)] = nd;
                from[size_t(n)] = k;
                open.emplace(nd, n);
            }
        }
    }
    std::vector<int> way;
    for (int k = reached; k >= 0 && g.region[size_t(k)] != a; k = from[size_t(k)])
        way.push_back(k);
    // The second pixel of the width keeps off the two provinces' own land.
    for (const int k : way) {
        const int x = k % W, y = k / W;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
            const int r = g.At(x + dx, y + dy);
            if (x + dx < W && y + dy < H && r != a && r != b)
                g.region[size_t(y + dy) * W + x + dx] = kWay;
        }
    }
}

}  // namespace

int ViewStripShift(int width, int strips)
{
    int k = 0;
    while ((width >> k) > strips)
        ++k;
    return k;
}

bool PaintMissionMap(const MissionSource& source, PaintedMap& out, std::string& error)
{
    int cols = 0, rows = 0;
    for (const auto& p : source.provinces) {
        cols = std::max(cols, p.col + 1);
        rows = std::max(rows, p.row + 1);
    }
    const int W = cols * kCellWidth + 2 * kMapMargin;
    const int H = rows * kCellHeight + 2 * kMapMargin;
    std::vector<int> cell(size_t(cols * rows), kOpen);
    std::map<std::string, int> byKey;
    for (size_t i = 0; i < source.provinces.size(); ++i) {
        cell[size_t(source.provinces[i].row * cols + source.provinces[i].col)] = int(i);
        byKey[source.provinces[i].key] = int(i);
    }
    // Empty cells on the edge of the grid are sea; inside it, open country.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (cell[size_t(r * cols + c)] == kOpen && (r == 0 || c == 0 || r == rows - 1 || c == cols - 1))
                cell[size_t(r * cols + c)] = kSea;
    std::vector<std::pair<int, int>> cuts;
    for (size_t i = 0; i < source.provinces.size(); ++i)
        for (const auto& [key, line] : source.provinces[i].cuts)
            if (auto it = byKey.find(key); it != byKey.end())
                cuts.emplace_back(int(i), it->second);
    auto isCut = [&](int a, int b) {
        for (auto [x, y] : cuts)
            if ((x == a && y == b) || (x == b && y == a))
                return true;
        return false;
    };
    // Neighbours as the world has them: cells beside each other, links, less cuts.
    auto borders = [&](int a, int b) {
        const auto& pa = source.provinces[size_t(a)];
        const auto& pb = source.provinces[size_t(b)];
        auto links = [](const MissionSource::Province& p, const MissionSource::Province& q) {
            for (const auto& [key, line] : p.links)
                if (key == q.key)
                    return true;
            return false;
        };
        if (links(pa, pb) || links(pb, pa))
            return true;
        return std::abs(pa.col - pb.col) + std::abs(pa.row - pb.row) == 1 && !isCut(a, b);
    };
    uint32_t seed = 2166136261u;
    for (char ch : source.world)
        seed = (seed ^ uint8_t(ch)) * 16777619u;

    Grid g;
    g.width = W;
    g.height = H;
    g.region.assign(size_t(W) * H, kSea);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int jx = x - kMapMargin + Wobble(x, y, seed);
            const int jy = y - kMapMargin + Wobble(x + 977, y + 131, seed);
            if (jx < 0 || jy < 0 || jx >= cols * kCellWidth || jy >= rows * kCellHeight)
                continue;
            g.region[size_t(y) * W + x] = cell[size_t((jy / kCellHeight) * cols + jx / kCellWidth)];
        }
    // The half scale samples the land before the rivers are drawn and draws
    // them again at its own size: sampled, a river two pixels wide may lose
    // a pixel here and there and let its banks touch.
    Grid half;
    half.width = (W + 1) / 2;
    half.height = (H + 1) / 2;
    half.region.resize(size_t(half.width) * half.height);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            half.region[size_t(y) * half.width + x] = g.At(2 * x, 2 * y);
    PaintRivers(g, isCut, borders);
    PaintRivers(half, isCut, borders);
    for (size_t i = 0; i < source.provinces.size(); ++i)
        for (const auto& [key, line] : source.provinces[i].links)
            if (auto it = byKey.find(key); it != byKey.end()) {
                PaintWay(g, int(i), it->second);
                PaintWay(half, int(i), it->second);
            }

    Classify(g, 3);
    // Terrain marks, left and right of the middle third where the castle and
    // the army stand.
    {
        std::vector<int> edge(g.region.size(), 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (g.region[size_t(y) * W + x] >= 0)
                    edge[size_t(y) * W + x] = EdgeDistance(g, x, y, 3);
        for (size_t i = 0; i < source.provinces.size(); ++i) {
            const auto& p = source.provinces[i];
            const int x0 = kMapMargin + p.col * kCellWidth, y0 = kMapMargin + p.row * kCellHeight;
            const int64_t metal = p.income.size() > 1 ? p.income[1] : 0;
            const int64_t stone = p.income.size() > 2 ? p.income[2] : 0;
            const uint32_t h = Hash(uint32_t(i), 7, seed);
            auto mark = [&](int x, int y, int which) {
                if (which == 0)
                    Stamp(g, edge, x, y, int(i), kMountain, 5);
                else if (which == 1)
                    Stamp(g, edge, x, y, int(i), kHills, 3);
                else
                    Stamp(g, edge, x, y, int(i), kTree, 5);
            };
            const int kind = metal > 0 ? 0 : stone > 0 ? 1 : 2;
            // Left and right of the middle third, where castle and army stand.
            mark(x0 + 4, y0 + 8 + int(h % 4), kind);
            mark(x0 + 35, y0 + 24 + int((h >> 4) % 4), kind == 2 ? 2 : (h & 256) ? kind : 2);
            if (kind == 2) {
                mark(x0 + 7, y0 + 24, 2);
                mark(x0 + 37, y0 + 8, 2);
            }
        }
    }

    // Half scale: every other pixel, classified again at its own size.
    Classify(half, 2);

    // Strips and bands.
    const int stripWidth = 1 << kStripShift;
    const int strips = (W + stripWidth - 1) / stripWidth;
    if (strips > 255 || ViewStripShift(W, strips) != kStripShift) {
        error = "the map is " + std::to_string(W) + " pixels wide; the view cannot cut it into strips of " +
                std::to_string(stripWidth);
        return false;
    }
    const int bands = (H + kBandRows - 1) / kBandRows;
    out = PaintedMap{};
    out.width = W;
    out.height = H;
    out.blocks.width = uint16_t(W);
    out.blocks.second = uint16_t(H);
    out.blocks.strips.assign(size_t(strips), std::vector<std::vector<MapBlockPair>>(size_t(bands)));
    out.rects.assign(source.provinces.size(), {int16_t(W), int16_t(H), -1, -1});
    for (int s = 0; s < strips; ++s) {
        const int x0 = s * stripWidth, x1 = std::min(W, x0 + stripWidth);
        IndexedPicture full;
        full.width = uint16_t(x1 - x0);
        full.height = uint16_t(H);
        full.pixels.assign(size_t(full.width) * H, 0);
        for (int b = 0; b < bands; ++b) {
            std::vector<int> local(source.provinces.size(), -1);
            auto& pairs = out.blocks.strips[size_t(s)][size_t(b)];
            for (int y = b * kBandRows; y < std::min(H, (b + 1) * kBandRows); ++y)
                for (int x = x0; x < x1; ++x) {
                    const size_t k = size_t(y) * W + x;
                    const int r = g.region[k];
                    int id = 31;
                    if (r >= 0) {
                        if (local[size_t(r)] < 0) {
                            if (pairs.size() >= 31) {
                                error = "more than 31 provinces meet in one band of the map";
                                return false;
                            }
                            local[size_t(r)] = int(pairs.size());
                            pairs.push_back(MapBlockPair{uint8_t(pairs.size()), uint8_t(r)});
                        }
                        id = local[size_t(r)];
                        auto& rect = out.rects[size_t(r)];
                        rect[0] = std::min<int16_t>(rect[0], int16_t(x));
                        rect[1] = std::min<int16_t>(rect[1], int16_t(y));
                        rect[2] = std::max<int16_t>(rect[2], int16_t(x));
                        rect[3] = std::max<int16_t>(rect[3], int16_t(y));
                    }
                    full.pixels[size_t(y) * full.width + (x - x0)] = uint8_t((g.cls[k] << 5) | id);
                }
            // The half strip of this band uses the same local ids.
            if (out.half.size() < size_t(s) + 1) {
                IndexedPicture hp;
                hp.width = uint16_t((x1 - x0 + 1) / 2);
                hp.height = uint16_t(half.height);
                hp.pixels.assign(size_t(hp.width) * hp.height, 0);
                out.half.push_back(hp);
            }
            IndexedPicture& hp = out.half[size_t(s)];
            for (int y = b * kBandRows / 2; y < std::min(half.height, (b + 1) * kBandRows / 2); ++y)
                for (int x = 0; x < hp.width; ++x) {
                    const int hx = x0 / 2 + x;
                    const size_t k = size_t(y) * half.width + hx;
                    const int r = half.region[k];
                    const int id = r >= 0 ? local[size_t(r)] : 31;
                    hp.pixels[size_t(y) * hp.width + x] = uint8_t((half.cls[k] << 5) | (id < 0 ? 31 : id));
                }
        }
        out.full.push_back(full);
    }
    return true;
}
