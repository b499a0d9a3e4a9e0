#include "runner/CConsoleStreamBuffer.h"

#include "shared/Utf8Text.h"
#include "window/TextConversion.h"

#include <algorithm>

namespace {

// More than this waiting is passed on without a flush (and a console gets at
// most this much in one write).
constexpr std::size_t kMostPending = 16384;

bool WriteAll(HANDLE handle, const char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// A console takes a write whole (the text written at once is kept below the
// console's limit), so only the call's success counts: some consoles report
// fewer characters written than they show.
bool WriteToConsole(HANDLE handle, const std::wstring& text) {
    DWORD written = 0;
    return text.empty() || ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

CConsoleStreamBuffer::CConsoleStreamBuffer(HANDLE handle) : m_handle(handle), m_console(false) {
    DWORD mode = 0;
    m_console = handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != FALSE;
}

CConsoleStreamBuffer::~CConsoleStreamBuffer() { WriteOut(true); }

CConsoleStreamBuffer::int_type CConsoleStreamBuffer::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    const char text = traits_type::to_char_type(character);
    xsputn(&text, 1);
    return character;
}

std::streamsize CConsoleStreamBuffer::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) {
        if (text[i] == '\n') m_pending += '\r';
        m_pending += text[i];
    }
    if (m_pending.size() > kMostPending) WriteOut(false);
    return count;
}

int CConsoleStreamBuffer::sync() { return WriteOut(false) ? 0 : -1; }

bool CConsoleStreamBuffer::WriteOut(bool all) {
    if (m_pending.empty()) return true;
    if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE) {
        m_pending.clear();
        return true;
    }
    if (!m_console) {
        // A file or a pipe takes the bytes as they come.
        const bool written = WriteAll(m_handle, m_pending.data(), m_pending.size());
        m_pending.clear();
        return written;
    }
    // A console gets whole characters only, in writes of a bounded size.
    const std::size_t whole = all ? m_pending.size() : m_pending.size() - Utf8IncompleteTailLength(m_pending);
    bool written = true;
    const std::string_view pending(m_pending.data(), whole);
    for (std::size_t start = 0; written && start < whole;) {
        std::size_t length = Utf8WholeCharactersLength(pending.substr(start), kMostPending);
        if (length == 0) length = std::min(whole - start, kMostPending);  // bytes that are no character
        written = WriteToConsole(m_handle, WideFromUtf8(pending.substr(start, length)));
        start += length;
    }
    m_pending.erase(0, whole);
    return written;
}
