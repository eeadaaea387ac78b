/*
 * Sends the process's standard error into a temporary file by duplicating descriptors, keeping the
 * original descriptor in m_saved until Release restores it and optionally copies the file back
 * out.
 */
#include "platform/held_error_output.h"

#include <unistd.h>

HeldErrorOutput::HeldErrorOutput()
{
    // Flushing first keeps text buffered before construction on the terminal rather than in the
    // file.
    std::fflush(stderr);
    m_held = std::tmpfile();
    if (m_held == nullptr)
        return;
    m_saved = ::dup(STDERR_FILENO);
    // Any failure undoes the partial setup, so Holding stays false.
    if (m_saved < 0 || ::dup2(::fileno(m_held), STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        m_saved = -1;
        std::fclose(m_held);
        m_held = nullptr;
    }
}

HeldErrorOutput::~HeldErrorOutput()
{
    Release(true);
}

void HeldErrorOutput::Release(bool show)
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
    if (show) {
        std::rewind(m_held);
        char buffer[512];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, m_held)) > 0)
            std::fwrite(buffer, 1, got, stderr);
        std::fflush(stderr);
    }
    std::fclose(m_held);
    m_held = nullptr;
}
