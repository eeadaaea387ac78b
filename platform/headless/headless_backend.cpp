/*
 * Carries out the headless backend's device parts: each start-up step and file access is refused
 * when its option is set or the script refuses that named part, and granted otherwise. The screen
 * is a frame buffer in memory sized from the settings; raw access hands out its description, and a
 * screenshot writes its shown, turned image as a PNG. Held keys and unreadable file names are
 * plain lists that tests edit, and message boxes are kept and echoed to standard error without
 * waiting.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/png_writer.h"

HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : PlatformBackend(options.settings), m_options(options)
{
    m_closeAfterFetches = options.closeAfterSteps;
}

bool HeadlessBackend::OpenHostWindow(const std::string&)
{
    return !m_options.refuseWindow && !(m_script && m_script->Refuses("window"));
}

bool HeadlessBackend::OpenInput()
{
    return !m_options.refuseInput && !(m_script && m_script->Refuses("input"));
}

int HeadlessBackend::RawFrameBuffer(RawFrameBufferInfo& out)
{
    // Raw access needs the display as well, so refusing the display also turns raw access off; on
    // 0, out is left untouched.
    if (m_options.refuseRawAccess || (m_script && m_script->Refuses("raw")) || !GameDisplayOffered()) {
        return 0;
    }
    out = Screen().Info();
    return 1;
}

bool HeadlessBackend::RefusesFileWrites() const
{
    return m_options.refuseWrites || (m_script && m_script->Refuses("writes"));
}

bool HeadlessBackend::RefusesToOpen(const std::string& path) const
{
    // Only the last part of the path is matched, so the entry "a.pak" catches both "data/a.pak"
    // and "a.pak"; a path that ends in a slash gives an empty name, which is never refused.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    const auto& files = m_options.unreadableFiles;
    return std::find(files.begin(), files.end(), name) != files.end() ||
           (m_script && m_script->RefusesReading(name));
}

void HeadlessBackend::MakeFileUnreadable(const std::string& name, bool unreadable)
{
    auto& files = m_options.unreadableFiles;
    // Every copy of the name is dropped first, so a single call makes it readable again and
    // setting it unreadable twice still leaves one entry.
    files.erase(std::remove(files.begin(), files.end(), name), files.end());
    if (unreadable)
        files.push_back(name);
}

bool HeadlessBackend::GameDisplayOffered()
{
    return !m_options.refuseDisplay && !(m_script && m_script->Refuses("display"));
}

bool HeadlessBackend::HostKeyHeld(uint32_t virtualKey) const
{
    return std::find(m_heldKeys.begin(), m_heldKeys.end(), virtualKey) != m_heldKeys.end();
}

void HeadlessBackend::SetKeyHeld(uint32_t virtualKey, bool held)
{
    auto it = std::find(m_heldKeys.begin(), m_heldKeys.end(), virtualKey);
    // A key is added only when it is absent, so each key is listed once and one release clears it.
    if (held && it == m_heldKeys.end()) {
        m_heldKeys.push_back(virtualKey);
    } else if (!held && it != m_heldKeys.end()) {
        m_heldKeys.erase(it);
    }
}

void HeadlessBackend::MessageBox(const std::string& title, const std::string& text)
{
    // Nobody is there to press OK: record it, say it, and go on at once.
    m_boxes.push_back(text);
    // The kept text stays in its code page; only the echo is turned into UTF-8.
    std::fprintf(stderr, "tharnmoor: [%s] %s\n", CodePageToUtf8(title).c_str(), CodePageToUtf8(text).c_str());
}

bool HeadlessBackend::Screenshot(const std::string& name)
{
    const TurnedScreen shown = Shown();
    return WritePngFile(ShotPath(name), shown.Width(), shown.Height(), shown.Rgb(Screen()));
}

std::unique_ptr<FrameBuffer> HeadlessBackend::MakeScreen()
{
    return std::make_unique<FrameBuffer>(m_settings.screenWidth, m_settings.screenHeight, m_options.format,
                                         m_options.xStride, m_options.yStride);
}

std::unique_ptr<PlatformBackend> MakeHeadlessBackend(const PlatformSettings& settings)
{
    HeadlessOptions options;
    options.settings = settings;
    return std::make_unique<HeadlessBackend>(options);
}

HeadlessBackend& UseHeadlessPlatform(const HeadlessOptions& options)
{
    auto backend = std::make_unique<HeadlessBackend>(options);
    // The reference is taken before the move, because the move leaves backend empty.
    HeadlessBackend& ref = *backend;
    InstallPlatform(std::move(backend));
    return ref;
}

HeadlessBackend* ActiveHeadlessPlatform()
{
    return dynamic_cast<HeadlessBackend*>(&CurrentPlatform());
}
