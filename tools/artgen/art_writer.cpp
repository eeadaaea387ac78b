/*
 * Writes encoded art files below a root folder, with an optional doubling pass for the larger
 * screen. Pictures, animations and copies are encoded first, doubled with their hot spots when
 * doubling. They then go through File, which asks Place where each belongs, and Write, which
 * rewrites only changed bytes. Sounds and palettes ask Place first with perSize false, so the
 * files the doubling pass leaves out are never encoded. Any failure clears m_ok for the rest of
 * the writer's life.
 */
#include "tools/artgen/art_writer.h"

#include <iostream>
#include <system_error>

#include "tools/encode/generated_files.h"

namespace fs = std::filesystem;

bool ArtWriter::Fail(const std::string& what)
{
    std::cerr << "artgen: " << what << "\n";
    m_ok = false;
    // Returning false lets callers write return Fail(...) in one step.
    return false;
}

fs::path ArtWriter::Place(const fs::path& path, bool perSize)
{
    if (!m_doubling)
        return path;
    // Only the first path component is compared with the small skin name; with "Skin240" and
    // "Skin480", "Skin240/Images/x.img" becomes "Skin480/Images/x.img" and is recorded in
    // fromSkin.
    auto part = path.begin();
    const bool inSkin = part != path.end() && part->string() == m_doubling->smallSkin;
    fs::path placed = m_doubling->largeSkin;
    if (inSkin) {
        for (++part; part != path.end(); ++part)
            placed /= *part;
        m_doubling->fromSkin->insert(placed);
        return placed;
    }
    // A root sound or palette (perSize false) serves every size, so the doubling pass writes
    // nothing for it.
    if (!perSize)
        return {};
    placed /= path;
    // A root picture also goes under the large skin folder, unless the small skin folder already
    // supplied that path. If the root picture is written first, the later skin write lands on the
    // same path and replaces it, so the skin picture wins in either order.
    return m_doubling->fromSkin->count(placed) ? fs::path() : placed;
}

bool ArtWriter::Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    if (!WriteIfChanged(m_root / path, bytes)) {
        // The failure is remembered, but this function adds no message of its own.
        m_ok = false;
        return false;
    }
    return true;
}

bool ArtWriter::File(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    const fs::path placed = Place(path, true);
    // An empty placement is a deliberate skip and counts as success.
    return placed.empty() || Write(placed, bytes);
}

bool ArtWriter::Image(const fs::path& path, const Canvas& canvas, bool transparent, int hotX, int hotY)
{
    ImageEncodeOptions options;
    options.transparent = transparent;
    options.hotX = static_cast<int16_t>(hotX);
    options.hotY = static_cast<int16_t>(hotY);
    return Image(path, canvas, options);
}

bool ArtWriter::Image(const fs::path& path, const Canvas& canvas, const ImageEncodeOptions& options)
{
    if (m_doubling) {
        ImageEncodeOptions doubled = options;
        // Hot spots double with the picture, so (8, 8) becomes (16, 16); the result is cast back
        // to int16_t.
        doubled.hotX = static_cast<int16_t>(options.hotX * 2);
        doubled.hotY = static_cast<int16_t>(options.hotY * 2);
        const EncodeResult r = EncodeImage(canvas.Doubled().Picture(), doubled);
        if (!r.ok())
            return Fail(path.string() + " (doubled): " + r.error);
        return File(path.string() + ".img", r.bytes);
    }
    const EncodeResult r = EncodeImage(canvas.Picture(), options);
    if (!r.ok())
        return Fail(path.string() + ": " + r.error);
    return File(path.string() + ".img", r.bytes);
}

bool ArtWriter::ImageAtSize(const fs::path& path, const Canvas& canvas, int hotX, int hotY)
{
    ImageEncodeOptions options;
    options.transparent = true;
    options.hotX = static_cast<int16_t>(hotX);
    options.hotY = static_cast<int16_t>(hotY);
    // No doubling happens here, even in a doubling writer, yet File still places the result under
    // the large skin folder.
    const EncodeResult r = EncodeImage(canvas.Picture(), options);
    if (!r.ok())
        return Fail(path.string() + ": " + r.error);
    return File(path.string() + ".img", r.bytes);
}

bool ArtWriter::Anim(const fs::path& path, const std::vector<Canvas>& frames, int hotX, int hotY,
                     uint8_t rate, uint8_t loopBack)
{
    AnimEncodeOptions options;
    options.transparency = AnimTransparency::AllFrames;
    options.hotX = static_cast<int16_t>(hotX);
    options.hotY = static_cast<int16_t>(hotY);
    options.rate = rate;
    options.loopBack = loopBack;
    return Anim(path, frames, options);
}

bool ArtWriter::Anim(const fs::path& path, const std::vector<Canvas>& frames,
                     const AnimEncodeOptions& options)
{
    std::vector<IndexedPicture> pictures;
    AnimEncodeOptions placed = options;
    for (const Canvas& frame : frames)
        pictures.push_back(m_doubling ? frame.Doubled().Picture() : frame.Picture());
    if (m_doubling) {
        placed.hotX = static_cast<int16_t>(options.hotX * 2);
        placed.hotY = static_cast<int16_t>(options.hotY * 2);
    }
    const EncodeResult r = EncodeAnimation(pictures, placed);
    if (!r.ok())
        return Fail(path.string() + ": " + r.error);
    return File(path.string() + ".ani", r.bytes);
}

bool ArtWriter::Wav(const fs::path& path, const WavSource& sound)
{
    // Placement comes before encoding, so a skipped sound is never encoded and is not an error.
    const fs::path placed = Place(path.string() + ".wav", false);
    if (placed.empty())
        return true;
    const EncodeResult r = EncodeWav(sound);
    if (!r.ok())
        return Fail(path.string() + ": " + r.error);
    return Write(placed, r.bytes);
}

bool ArtWriter::Palette(const fs::path& path, const std::vector<Rgb>& colours)
{
    const fs::path placed = Place(path.string() + ".pal", false);
    if (placed.empty())
        return true;
    const EncodeResult r = EncodePalette(colours);
    if (!r.ok())
        return Fail(path.string() + ": " + r.error);
    return Write(placed, r.bytes);
}

bool ArtWriter::CopyIfPresent(const fs::path& from, const fs::path& path)
{
    // A missing path, or one that is not a regular file, returns true with nothing written.
    if (!fs::is_regular_file(from))
        return true;
    std::string bytes;
    if (!ReadWholeFile(from, bytes))
        return Fail("cannot read " + from.string());
    // The bytes go through File unchanged, so a doubling writer places the copy but does not
    // double it.
    return File(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
