// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end suite's eyes inside Wine: what the Windows programs show and what the clipboard
// holds, read with Win32 as a Windows program sees them, since X's view of both is Wine's
// translation. Each command prints its answer on the standard output as UTF-8 and ends with 0,
// or with 1 (and a reason on the standard error) when it could not answer.
//
//   windows              the visible top-level windows: handle, class, program, shown or
//                        hidden, place on the screen (WxH+X+Y) and title, separated by tabs
//   all-windows          the same with the hidden ones
//   text CLASS           the text of the first child of that class in a visible top-level
//                        window (Edit for notepad, RichEdit20W for Wine's wordpad)
//   selection CLASS      the start and end of that child's selection, in characters
//   focus                the foreground window's class, its focused control's class, its
//                        program and its title, separated by tabs
//   clip-save FILE       every clipboard format (id, name, bytes) into FILE
//   clip-load FILE       the formats of FILE onto the clipboard
//   clip-compare FILE    ends with 0 when the clipboard holds what FILE holds, byte for byte
//   clip-dib W H         a generated picture of W x H pixels (CF_DIB) onto the clipboard
//   clip-text TEXT       TEXT onto the clipboard (CF_UNICODETEXT)
//   clip-get             the clipboard's text; 1 when it holds none
//   end-session PROGRAM  ends the session for PROGRAM's windows as a logoff does
//                        (WM_QUERYENDSESSION, then WM_ENDSESSION), and waits for it to end
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring &Text)
{
    if (Text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// Straight to the handle: the C runtime's buffering and text mode would change CR LF and lose
// what is not flushed when Wine ends the process.
void Write(DWORD Handle, const std::string &Bytes)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(Handle), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written,
              nullptr);
}

void Out(const std::string &Bytes)
{
    Write(STD_OUTPUT_HANDLE, Bytes);
}

int Fail(const std::string &Reason)
{
    Write(STD_ERROR_HANDLE, "wine_probe: " + Reason + "\n");
    return 1;
}

std::wstring ClassOf(HWND Window)
{
    if (Window == nullptr)
        return L"-";
    wchar_t name[257] = {};
    const int length = GetClassNameW(Window, name, 257);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

std::wstring TitleOf(HWND Window)
{
    wchar_t title[512] = {};
    const int length = GetWindowTextW(Window, title, 512);
    return std::wstring(title, length > 0 ? static_cast<size_t>(length) : 0);
}

// The file name of the window's program, without its folder.
std::wstring ProgramOf(HWND Window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(Window, &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr)
        return L"-";
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool known = QueryFullProcessImageNameW(process, 0, path, &length) != FALSE;
    CloseHandle(process);
    if (!known)
        return L"-";
    std::wstring name(path, length);
    const size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND Window, LPARAM List) -> BOOL {
            reinterpret_cast<std::vector<HWND> *>(List)->push_back(Window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int ListWindows(bool Hidden)
{
    std::string lines;
    for (const HWND window : TopLevelWindows()) {
        if (!Hidden && !IsWindowVisible(window))
            continue;
        char handle[32];
        std::snprintf(handle, sizeof handle, "0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
        RECT place{};
        GetWindowRect(window, &place);
        char rect[64];
        std::snprintf(rect, sizeof rect, "%ldx%ld%+ld%+ld", place.right - place.left,
                      place.bottom - place.top, place.left, place.top);
        lines += std::string(handle) + '\t' + Utf8(ClassOf(window)) + '\t' +
                 Utf8(ProgramOf(window)) + '\t' + (IsWindowVisible(window) ? "shown" : "hidden") +
                 '\t' + rect + '\t' + Utf8(TitleOf(window)) + '\n';
    }
    Out(lines);
    return 0;
}

struct ChildSearch
{
    std::wstring ClassName;
    HWND Found = nullptr;
};

// The first child of that class in a visible top-level window, searched from the top of the
// Z order down.
HWND FindChild(const std::wstring &ClassName)
{
    for (const HWND window : TopLevelWindows()) {
        if (!IsWindowVisible(window))
            continue;
        ChildSearch search{ClassName};
        EnumChildWindows(
            window,
            [](HWND Child, LPARAM Search) -> BOOL {
                auto *wanted = reinterpret_cast<ChildSearch *>(Search);
                if (_wcsicmp(ClassOf(Child).c_str(), wanted->ClassName.c_str()) != 0)
                    return TRUE;
                wanted->Found = Child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.Found != nullptr)
            return search.Found;
    }
    return nullptr;
}

int Text(const std::wstring &ClassName)
{
    const HWND control = FindChild(ClassName);
    if (control == nullptr)
        return Fail("no visible window has a child of that class");
    // Another process's window: a hung one must not hang the probe.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return Fail("the window does not answer");
    std::vector<wchar_t> text(length + 1);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                             &copied))
        return Fail("the window does not answer");
    Out(Utf8(std::wstring(text.data(), copied)));
    return 0;
}

// "START END" of the control's selection, in characters.
int Selection(const std::wstring &ClassName)
{
    const HWND control = FindChild(ClassName);
    if (control == nullptr)
        return Fail("no visible window has a child of that class");
    // With null pointers EM_GETSEL packs both ends into its result, which crosses processes.
    DWORD_PTR packed = 0;
    if (!SendMessageTimeoutW(control, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &packed))
        return Fail("the window does not answer");
    Out(std::to_string(LOWORD(packed)) + ' ' + std::to_string(HIWORD(packed)) + '\n');
    return 0;
}

int Focus()
{
    const HWND foreground = GetForegroundWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND focus = nullptr;
    if (foreground != nullptr &&
        GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info))
        focus = info.hwndFocus;
    Out(Utf8(ClassOf(foreground)) + '\t' + Utf8(ClassOf(focus)) + '\t' +
        (foreground ? Utf8(ProgramOf(foreground)) : std::string("-")) + '\t' +
        (foreground ? Utf8(TitleOf(foreground)) : std::string()) + '\n');
    return 0;
}

// Drawing handles and owner-drawn formats: no bytes to copy, only their presence counts.
bool IsMemoryFormat(UINT Format)
{
    switch (Format) {
    case CF_BITMAP:
    case CF_PALETTE:
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
        return false;
    default:
        return Format < CF_PRIVATEFIRST || Format > CF_GDIOBJLAST;
    }
}

struct Format
{
    UINT Id = 0;
    std::string Name;
    bool Memory = true;
    std::string Bytes;
};

std::string FormatName(UINT Id)
{
    wchar_t name[256] = {};
    const int length = GetClipboardFormatNameW(Id, name, 256);
    if (length > 0)
        return Utf8(std::wstring(name, static_cast<size_t>(length)));
    // Appended, not "#" + ...: GCC 12 warns of an overlap in that operator+ that is none.
    std::string number(1, '#');
    number += std::to_string(Id);
    return number;
}

// The clipboard opened for a window of the probe's own, so that what it puts there has an
// owner; another program may hold it open for a moment.
class OpenClipboardScope
{
public:
    OpenClipboardScope()
    {
        Owner = CreateWindowExW(0, L"STATIC", L"wine_probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        for (int attempt = 0; attempt < 200 && !Open; ++attempt) {
            Open = OpenClipboard(Owner) != FALSE;
            if (!Open)
                Sleep(10);
        }
    }
    ~OpenClipboardScope()
    {
        if (Open)
            CloseClipboard();
        if (Owner != nullptr)
            DestroyWindow(Owner);
    }
    OpenClipboardScope(const OpenClipboardScope &) = delete;
    OpenClipboardScope &operator=(const OpenClipboardScope &) = delete;

    bool Open = false;

private:
    HWND Owner = nullptr;
};

bool ReadClipboard(std::vector<Format> &Formats, std::string &Error)
{
    const OpenClipboardScope open;
    if (!open.Open) {
        Error = "the clipboard stays open elsewhere";
        return false;
    }
    UINT id = 0;
    while ((id = EnumClipboardFormats(id)) != 0) {
        Format format;
        format.Id = id;
        format.Name = FormatName(id);
        format.Memory = IsMemoryFormat(id);
        if (format.Memory) {
            HANDLE data = GetClipboardData(id);
            if (data == nullptr) {
                Error = "the clipboard's owner did not hand over " + format.Name;
                return false;
            }
            const SIZE_T size = GlobalSize(data);
            if (size > 0) {
                const void *bytes = GlobalLock(data);
                if (bytes == nullptr) {
                    Error = format.Name + " cannot be read";
                    return false;
                }
                format.Bytes.assign(static_cast<const char *>(bytes), size);
                GlobalUnlock(data);
            }
        }
        Formats.push_back(std::move(format));
    }
    return true;
}

// "FORMAT id memory size name" lines, each followed by its bytes and a line break.
std::string Serialize(const std::vector<Format> &Formats)
{
    std::string text;
    for (const Format &format : Formats) {
        text += "FORMAT " + std::to_string(format.Id) + ' ' + (format.Memory ? '1' : '0') + ' ' +
                std::to_string(format.Bytes.size()) + ' ' + format.Name + '\n';
        text += format.Bytes;
        text += '\n';
    }
    return text;
}

bool Deserialize(const std::string &Text, std::vector<Format> &Formats)
{
    size_t at = 0;
    while (at < Text.size()) {
        const size_t end = Text.find('\n', at);
        if (end == std::string::npos)
            return false;
        const std::string header = Text.substr(at, end - at);
        unsigned id = 0;
        int memory = 0;
        unsigned long long size = 0;
        int consumed = 0;
        if (std::sscanf(header.c_str(), "FORMAT %u %d %llu %n", &id, &memory, &size, &consumed) <
                3 ||
            end + 1 + size + 1 > Text.size())
            return false;
        Format format;
        format.Id = id;
        format.Memory = memory != 0;
        format.Name = header.substr(static_cast<size_t>(consumed));
        format.Bytes = Text.substr(end + 1, size);
        Formats.push_back(std::move(format));
        at = end + 1 + size + 1;
    }
    return true;
}

std::wstring Wide(const std::string &Utf8Text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, Utf8Text.data(),
                                         static_cast<int>(Utf8Text.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8Text.data(), static_cast<int>(Utf8Text.size()), text.data(),
                        size);
    return text;
}

bool ReadFileBytes(const std::wstring &Path, std::string &Bytes)
{
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        Bytes.append(buffer, read);
    CloseHandle(file);
    return true;
}

bool WriteFileBytes(const std::wstring &Path, const std::string &Bytes)
{
    HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) &&
        written == Bytes.size();
    CloseHandle(file);
    return whole;
}

int SaveClipboard(const std::wstring &Path)
{
    std::vector<Format> formats;
    std::string error;
    if (!ReadClipboard(formats, error))
        return Fail(error);
    if (!WriteFileBytes(Path, Serialize(formats)))
        return Fail("cannot write " + Utf8(Path));
    std::string names;
    for (const Format &format : formats)
        names += format.Name + '\n';
    Out(names);
    return 0;
}

// Puts each format with bytes; drawing handles come back as Windows makes them from the rest.
bool PutFormats(const std::vector<Format> &Formats, std::string &Error)
{
    const OpenClipboardScope open;
    if (!open.Open) {
        Error = "the clipboard stays open elsewhere";
        return false;
    }
    if (!EmptyClipboard()) {
        Error = "the clipboard cannot be emptied";
        return false;
    }
    for (const Format &format : Formats) {
        if (!format.Memory)
            continue;
        const UINT id =
            format.Id >= 0xC000 ? RegisterClipboardFormatW(Wide(format.Name).c_str()) : format.Id;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, format.Bytes.size());
        if (memory == nullptr) {
            Error = "out of memory";
            return false;
        }
        if (!format.Bytes.empty()) {
            std::memcpy(GlobalLock(memory), format.Bytes.data(), format.Bytes.size());
            GlobalUnlock(memory);
        }
        if (SetClipboardData(id, memory) == nullptr) {
            GlobalFree(memory);
            Error = format.Name + " could not be put on the clipboard";
            return false;
        }
    }
    return true;
}

int LoadClipboard(const std::wstring &Path)
{
    std::string text;
    std::vector<Format> formats;
    if (!ReadFileBytes(Path, text) || !Deserialize(text, formats))
        return Fail("cannot read " + Utf8(Path));
    std::string error;
    return PutFormats(formats, error) ? 0 : Fail(error);
}

int CompareClipboard(const std::wstring &Path)
{
    std::string text;
    std::vector<Format> saved;
    if (!ReadFileBytes(Path, text) || !Deserialize(text, saved))
        return Fail("cannot read " + Utf8(Path));
    std::vector<Format> now;
    std::string error;
    if (!ReadClipboard(now, error))
        return Fail(error);
    // By name: a registered format's id may differ from one session to the next; the order of
    // the formats is the owner's, and not what the user sees.
    std::map<std::string, const Format *> before;
    std::map<std::string, const Format *> after;
    for (const Format &format : saved)
        before[format.Name] = &format;
    for (const Format &format : now)
        after[format.Name] = &format;
    std::string differences;
    for (const auto &[name, format] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            differences += "missing: " + name + '\n';
        else if (format->Bytes != found->second->Bytes)
            differences += "changed: " + name + " (" + std::to_string(format->Bytes.size()) +
                           " bytes before, " + std::to_string(found->second->Bytes.size()) +
                           " now)\n";
    }
    for (const auto &[name, format] : after) {
        if (before.find(name) == before.end())
            differences += "added: " + name + '\n';
    }
    Out(differences);
    return differences.empty() ? 0 : 1;
}

// A picture whose every pixel differs from its neighbours', so that a lost or moved row shows.
int PutPicture(int Width, int Height)
{
    if (Width <= 0 || Height <= 0 || Width > 4096 || Height > 4096)
        return Fail("the size must be 1 to 4096 pixels each way");
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = Width;
    header.biHeight = Height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(Width * Height * 4);
    Format format;
    format.Id = CF_DIB;
    format.Name = "#8";
    format.Bytes.assign(reinterpret_cast<const char *>(&header), sizeof header);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const unsigned char pixel[4] = {static_cast<unsigned char>(x * 7 + y),
                                            static_cast<unsigned char>(y * 13 + x),
                                            static_cast<unsigned char>((x ^ y) * 3), 0};
            format.Bytes.append(reinterpret_cast<const char *>(pixel), 4);
        }
    }
    std::string error;
    return PutFormats({format}, error) ? 0 : Fail(error);
}

int PutText(const std::wstring &Text)
{
    Format format;
    format.Id = CF_UNICODETEXT;
    format.Name = "#13";
    format.Bytes.assign(reinterpret_cast<const char *>(Text.c_str()),
                        (Text.size() + 1) * sizeof(wchar_t));
    std::string error;
    return PutFormats({format}, error) ? 0 : Fail(error);
}

int GetText()
{
    const OpenClipboardScope open;
    if (!open.Open)
        return Fail("the clipboard stays open elsewhere");
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr)
        return Fail("the clipboard holds no text");
    const auto *text = static_cast<const wchar_t *>(GlobalLock(data));
    if (text == nullptr)
        return Fail("the clipboard's text cannot be read");
    const size_t units = GlobalSize(data) / sizeof(wchar_t);
    Out(Utf8(std::wstring(text, wcsnlen(text, units))));
    GlobalUnlock(data);
    return 0;
}

// What Windows does at a logoff, to one program: every top-level window of it is asked, then
// told; a program that agreed has stored what it must and may end.
int EndSession(const std::wstring &Program)
{
    std::vector<HWND> windows;
    DWORD process = 0;
    for (const HWND window : TopLevelWindows()) {
        if (_wcsicmp(ProgramOf(window).c_str(), Program.c_str()) != 0)
            continue;
        windows.push_back(window);
        GetWindowThreadProcessId(window, &process);
    }
    if (windows.empty())
        return Fail("no window of " + Utf8(Program));
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    // What each window answered, for the report when the program does not end.
    std::string trace;
    bool agreed = true;
    for (const HWND window : windows) {
        DWORD_PTR answer = 0;
        const bool answered = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                                  SMTO_NORMAL, 10000, &answer) != 0;
        trace += Utf8(ClassOf(window)) + ": WM_QUERYENDSESSION " +
                 (answered ? "answered " + std::to_string(answer) : std::string("unanswered")) +
                 '\n';
        if (answered && answer == 0)
            agreed = false;
    }
    for (const HWND window : windows) {
        const bool answered =
            SendMessageTimeoutW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_LOGOFF,
                                SMTO_NORMAL, 10000, nullptr) != 0;
        trace += Utf8(ClassOf(window)) + ": WM_ENDSESSION " +
                 (answered ? "handled" : "unanswered") + '\n';
    }
    Out(trace);
    if (!agreed)
        return Fail(Utf8(Program) + " refused the end of the session");
    const bool ended = handle != nullptr && WaitForSingleObject(handle, 20000) == WAIT_OBJECT_0;
    if (handle != nullptr)
        CloseHandle(handle);
    return ended ? 0 : Fail(Utf8(Program) + " did not end within 20 s of the end of the session");
}

int Usage()
{
    return Fail("usage: wine_probe windows | all-windows | text CLASS | selection CLASS | focus "
                "| clip-save FILE | clip-load FILE | clip-compare FILE | clip-dib W H "
                "| clip-text TEXT | clip-get | end-session PROGRAM");
}

} // namespace

int main()
{
    // The words as Unicode: the C runtime's argv holds them in the ANSI code page.
    int count = 0;
    wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr || count < 2)
        return Usage();
    const std::wstring command = words[1];
    const std::wstring first = count > 2 ? words[2] : L"";
    if (command == L"windows" && count == 2)
        return ListWindows(false);
    if (command == L"all-windows" && count == 2)
        return ListWindows(true);
    if (command == L"focus" && count == 2)
        return Focus();
    if (command == L"clip-get" && count == 2)
        return GetText();
    if (count == 3) {
        if (command == L"text")
            return Text(first);
        if (command == L"selection")
            return Selection(first);
        if (command == L"clip-save")
            return SaveClipboard(first);
        if (command == L"clip-load")
            return LoadClipboard(first);
        if (command == L"clip-compare")
            return CompareClipboard(first);
        if (command == L"clip-text")
            return PutText(first);
        if (command == L"end-session")
            return EndSession(first);
    }
    if (command == L"clip-dib" && count == 4)
        return PutPicture(_wtoi(words[2]), _wtoi(words[3]));
    return Usage();
}
