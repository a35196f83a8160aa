// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include "platform/windows/WindowsClipboard.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cstring>

namespace {

using Content = ClipboardBackend::Content;

// How long another program may keep the clipboard open before a move gives up.
constexpr int OpenWait = 500;

constexpr wchar_t WindowClass[] = L"QuilltagClipboardWindow";

struct PredefinedFormat
{
    UINT Id;
    const char *Name;
};

// The formats that Windows defines, by their constants' names.
constexpr std::array<PredefinedFormat, 22> PredefinedFormats = {{
    {CF_TEXT, "CF_TEXT"},
    {CF_BITMAP, "CF_BITMAP"},
    {CF_METAFILEPICT, "CF_METAFILEPICT"},
    {CF_SYLK, "CF_SYLK"},
    {CF_DIF, "CF_DIF"},
    {CF_TIFF, "CF_TIFF"},
    {CF_OEMTEXT, "CF_OEMTEXT"},
    {CF_DIB, "CF_DIB"},
    {CF_PALETTE, "CF_PALETTE"},
    {CF_PENDATA, "CF_PENDATA"},
    {CF_RIFF, "CF_RIFF"},
    {CF_WAVE, "CF_WAVE"},
    {CF_UNICODETEXT, "CF_UNICODETEXT"},
    {CF_ENHMETAFILE, "CF_ENHMETAFILE"},
    {CF_HDROP, "CF_HDROP"},
    {CF_LOCALE, "CF_LOCALE"},
    {CF_DIBV5, "CF_DIBV5"},
    {CF_OWNERDISPLAY, "CF_OWNERDISPLAY"},
    {CF_DSPTEXT, "CF_DSPTEXT"},
    {CF_DSPBITMAP, "CF_DSPBITMAP"},
    {CF_DSPMETAFILEPICT, "CF_DSPMETAFILEPICT"},
    {CF_DSPENHMETAFILE, "CF_DSPENHMETAFILE"},
}};

QString FormatName(UINT Format)
{
    for (const PredefinedFormat &predefined : PredefinedFormats) {
        if (predefined.Id == Format)
            return QLatin1String(predefined.Name);
    }
    if (Format >= 0xC000) {
        // Registered names are atoms: at most 255 characters.
        std::array<wchar_t, 256> name{};
        const int length = GetClipboardFormatNameW(Format, name.data(), int(name.size()));
        if (length > 0)
            return QString::fromWCharArray(name.data(), length);
    }
    return u'#' + QString::number(Format);
}

// The format of a name that FormatName gave, or that another program registered; 0 when it
// cannot be registered.
UINT FormatOf(const QString &Name)
{
    for (const PredefinedFormat &predefined : PredefinedFormats) {
        if (Name == QLatin1String(predefined.Name))
            return predefined.Id;
    }
    if (Name.startsWith(u'#')) {
        bool number = false;
        const uint format = Name.mid(1).toUInt(&number);
        if (number && format > 0 && format <= 0xFFFF)
            return format;
    }
    return RegisterClipboardFormatW(reinterpret_cast<const wchar_t *>(Name.utf16()));
}

// Whether a format's data is global memory, which can be copied and given back. The others
// are drawing handles (bitmaps, palettes, metafiles), a viewer's own drawing, or the private
// handles of the owner.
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

// Global memory locked until the end of the scope.
class LockedMemory
{
public:
    explicit LockedMemory(HGLOBAL memory) : Memory(memory), Data(GlobalLock(memory)) {}
    ~LockedMemory()
    {
        if (Data)
            GlobalUnlock(Memory);
    }
    LockedMemory(const LockedMemory &) = delete;
    LockedMemory &operator=(const LockedMemory &) = delete;

    void *Bytes() const { return Data; }

private:
    HGLOBAL Memory;
    void *Data;
};

// The bytes of a format's data; nothing when it is no global memory.
std::optional<QByteArray> BytesOf(HANDLE Data)
{
    const SIZE_T size = GlobalSize(Data);
    if (size == 0) {
        // A block of no bytes is global memory too, and cannot be locked.
        if (GlobalFlags(Data) == GMEM_INVALID_HANDLE)
            return std::nullopt;
        return QByteArray();
    }
    const LockedMemory locked(Data);
    if (!locked.Bytes())
        return std::nullopt;
    return QByteArray(static_cast<const char *>(locked.Bytes()), qsizetype(size));
}

// A copy for SetClipboardData, which the system frees once it owns it; null when memory ran
// out.
HGLOBAL GlobalCopy(const QByteArray &Bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(Bytes.size()));
    if (!memory || Bytes.isEmpty())
        return memory;
    {
        const LockedMemory locked(memory);
        if (locked.Bytes()) {
            std::memcpy(locked.Bytes(), Bytes.constData(), size_t(Bytes.size()));
            return memory;
        }
    }
    GlobalFree(memory);
    return nullptr;
}

// Puts Bytes on the open clipboard in Format.
bool SetData(UINT Format, const QByteArray &Bytes)
{
    HGLOBAL memory = GlobalCopy(Bytes);
    if (!memory)
        return false;
    if (!SetClipboardData(Format, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

QByteArray Utf16Bytes(const QString &Text)
{
    // With the terminating NUL that readers expect.
    return QByteArray(reinterpret_cast<const char *>(Text.utf16()), (Text.size() + 1) * 2);
}

// The text of CF_UNICODETEXT data: up to its NUL, past which the block holds anything.
QString TextOf(const QByteArray &Utf16)
{
    const auto *units = reinterpret_cast<const char16_t *>(Utf16.constData());
    const qsizetype size = Utf16.size() / 2;
    qsizetype length = 0;
    while (length < size && units[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar *>(units), length);
}

const QString &TextName()
{
    static const QString name = FormatName(CF_UNICODETEXT);
    return name;
}

// The UTF-8 of the text beside it, under a name where the swap looks for text: no Windows
// program registers X's name for it.
const QString &TextAlias()
{
    static const QString name = QStringLiteral("UTF8_STRING");
    return name;
}

std::optional<QString> TextIn(const Content &From)
{
    for (const auto &[name, value] : From) {
        if (name == TextName())
            return TextOf(value);
    }
    return std::nullopt;
}

// Whether an entry is the UTF-8 that reading added: a format of that name with other bytes is
// an owner's own and goes back.
bool IsTextAlias(const QString &Name, const QByteArray &Value, const Content &In)
{
    if (Name != TextAlias())
        return false;
    const std::optional<QString> text = TextIn(In);
    return text && text->toUtf8() == Value;
}

// What keeps the composed text out of clipboard managers and Windows' clipboard history and
// cloud clipboard: Windows' own formats, and the one KeePass and several managers (Ditto) honour.
const Content &WindowsMarks()
{
    static const QByteArray no(4, '\0');
    static const Content marks = {
        {QStringLiteral("ExcludeClipboardContentFromMonitorProcessing"), no},
        {QStringLiteral("CanIncludeInClipboardHistory"), no},
        {QStringLiteral("CanUploadToCloudClipboard"), no},
        {QStringLiteral("Clipboard Viewer Ignore"), no}};
    return marks;
}

// The clipboard open for the program's window until the end of the scope.
class OpenedClipboard
{
public:
    explicit OpenedClipboard(HWND Owner)
    {
        QElapsedTimer waited;
        waited.start();
        while (!OpenClipboard(Owner)) {
            if (waited.elapsed() >= OpenWait) {
                qCWarning(lcPlatform, "the clipboard was held open elsewhere for %d ms (error %lu)",
                          OpenWait, GetLastError());
                return;
            }
            // The program that holds it open may be waiting for the program to render the
            // composed text: what it sends is answered meanwhile.
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_SENDMESSAGE);
        }
        Open = true;
    }
    ~OpenedClipboard()
    {
        if (Open)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard &) = delete;
    OpenedClipboard &operator=(const OpenedClipboard &) = delete;

    explicit operator bool() const { return Open; }

private:
    bool Open = false;
};

} // namespace

// The window procedure, which reaches the clipboard that made the window.
struct WindowsClipboard::MessageWindow
{
    static LRESULT CALLBACK Procedure(HWND Handle, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        if (Message == WM_NCCREATE) {
            const auto *create = reinterpret_cast<const CREATESTRUCTW *>(LParam);
            SetWindowLongPtrW(Handle, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto *clipboard =
            reinterpret_cast<WindowsClipboard *>(GetWindowLongPtrW(Handle, GWLP_USERDATA));
        if (clipboard && clipboard->HandleMessage(Message, WParam))
            return 0;
        return DefWindowProcW(Handle, Message, WParam, LParam);
    }
};

WindowsClipboard::WindowsClipboard(QObject *Parent) : ClipboardBackend(Parent)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &MessageWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowClass;
    // A second clipboard of the program's (the tests make several) shares the class.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        qCWarning(lcPlatform, "the clipboard's window class could not be registered (error %lu)",
                  GetLastError());
        return;
    }
    // Message-only: never shown, and it gets the clipboard's messages all the same.
    HWND window = CreateWindowExW(0, WindowClass, L"Quilltag clipboard", 0, 0, 0, 0, 0,
                                  HWND_MESSAGE, nullptr, instance, this);
    if (!window) {
        qCWarning(lcPlatform, "the clipboard's window could not be made (error %lu)",
                  GetLastError());
        return;
    }
    Window = window;
    if (!AddClipboardFormatListener(window)) {
        qCWarning(lcPlatform, "Windows does not tell the clipboard's changes (error %lu)",
                  GetLastError());
    }
}

WindowsClipboard::~WindowsClipboard()
{
    if (!Window)
        return;
    HWND window = static_cast<HWND>(Window);
    RemoveClipboardFormatListener(window);
    // Destroyed while it owns the composed text unread, the window is asked to render it
    // (WM_RENDERALLFORMATS), so the text outlives the program.
    DestroyWindow(window);
    Window = nullptr;
}

bool WindowsClipboard::Owned() const
{
    return Window && GetClipboardOwner() == static_cast<HWND>(Window);
}

void WindowsClipboard::ForgetOwnContent()
{
    OwnContent.reset();
    OfferedText.reset();
    OfferRendered = false;
}

bool WindowsClipboard::HandleMessage(unsigned Message, quintptr WParam)
{
    switch (Message) {
    case WM_CLIPBOARDUPDATE:
        // The program's own moves are no news. Another's is told once this message has been
        // handled: the swap reads it then, which may wait for its owner.
        if (Watching && !Owned()) {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT ForeignContentArrived(); }, Qt::QueuedConnection);
        }
        return true;
    case WM_RENDERFORMAT:
        // A program reads the composed text; it holds the clipboard open meanwhile.
        if (WParam == CF_UNICODETEXT)
            RenderText(true);
        return true;
    case WM_RENDERALLFORMATS: {
        // The window goes while the clipboard holds the composed text unread. Another program
        // may have taken the clipboard since the system decided to ask.
        const OpenedClipboard open(static_cast<HWND>(Window));
        if (open && Owned())
            RenderText(false);
        return true;
    }
    case WM_DESTROYCLIPBOARD:
        // Emptied by another program, or by the program before it puts something new.
        ForgetOwnContent();
        return true;
    default:
        return false;
    }
}

void WindowsClipboard::RenderText(bool Tell)
{
    if (!OfferedText || OfferRendered)
        return;
    HGLOBAL memory = GlobalCopy(Utf16Bytes(*OfferedText));
    if (!memory || !SetClipboardData(CF_UNICODETEXT, memory)) {
        const DWORD error = GetLastError();
        if (memory)
            GlobalFree(memory);
        qCWarning(lcPlatform, "the composed text could not be handed over (error %lu)", error);
        return;
    }
    // The system keeps the text now and hands it to later readers without asking.
    OfferRendered = true;
    if (!Tell)
        return;
    // The window that opened the clipboard is the reader's; a program that opened it without
    // a window does not say who it is.
    Requester from = Requester::Unknown;
    if (HWND reader = GetOpenClipboardWindow(); reader && ReaderProcess != 0) {
        DWORD process = 0;
        GetWindowThreadProcessId(reader, &process);
        if (process != 0)
            from = process == ReaderProcess ? Requester::Reader : Requester::Other;
    }
    // Told once the reader has the text: the swap's handling holds up no paste.
    QMetaObject::invokeMethod(
        this, [this, from] { Q_EMIT OfferRequested(from, true); }, Qt::QueuedConnection);
}

void WindowsClipboard::SetWatching(bool On)
{
    Watching = On;
}

void WindowsClipboard::Poll()
{
    if (!Window)
        return;
    // Sent messages (the requests for the text, the loss of the clipboard) are handled inside
    // PeekMessage; the notices of changes are posted.
    MSG message;
    while (PeekMessageW(&message, static_cast<HWND>(Window), 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WindowsClipboard::CatchUp()
{
    Poll();
    // What the messages just handled have to tell is told now, not after the caller's next
    // step.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

std::optional<ClipboardBackend::Content> WindowsClipboard::ReadContent()
{
    if (!Window)
        return std::nullopt;
    // The program's own content is at hand; reading it would render the composed text.
    if (Owned() && OwnContent)
        return OwnContent;
    const OpenedClipboard open(static_cast<HWND>(Window));
    if (!open)
        return std::nullopt;
    Content content;
    std::optional<QString> text;
    bool aliasTaken = false;
    UINT format = 0;
    for (;;) {
        // The end of the list leaves no error; a broken enumeration leaves one.
        SetLastError(ERROR_SUCCESS);
        format = EnumClipboardFormats(format);
        if (format == 0)
            break;
        if (!IsMemoryFormat(format))
            continue;
        // Null where an owner that renders on request did not answer in time.
        HANDLE data = GetClipboardData(format);
        if (!data) {
            qCWarning(lcPlatform,
                      "the owner of the clipboard did not hand over format %u (error %lu)", format,
                      GetLastError());
            return std::nullopt;
        }
        const std::optional<QByteArray> bytes = BytesOf(data);
        if (!bytes) {
            qCDebug(lcPlatform, "the clipboard's format %u is no global memory; not saved", format);
            continue;
        }
        const QString name = FormatName(format);
        if (format == CF_UNICODETEXT)
            text = TextOf(*bytes);
        aliasTaken = aliasTaken || name == TextAlias();
        content.append({name, *bytes});
    }
    if (const DWORD error = GetLastError(); error != ERROR_SUCCESS) {
        qCWarning(lcPlatform, "the clipboard's formats could not be listed (error %lu)", error);
        return std::nullopt;
    }
    if (text && !aliasTaken)
        content.append({TextAlias(), text->toUtf8()});
    return content;
}

std::optional<QString> WindowsClipboard::ForeignText()
{
    if (!Window)
        return std::nullopt;
    if (Owned() && OwnContent)
        return TextIn(*OwnContent).value_or(QString());
    const OpenedClipboard open(static_cast<HWND>(Window));
    if (!open)
        return std::nullopt;
    // Windows makes the text of CF_TEXT or CF_OEMTEXT where the owner put only those.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return QString();
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        qCWarning(lcPlatform, "the owner of the clipboard did not hand over its text (error %lu)",
                  GetLastError());
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = BytesOf(data);
    if (!bytes)
        return std::nullopt;
    return TextOf(*bytes);
}

bool WindowsClipboard::TakeEmpty()
{
    if (!Window)
        return false;
    const OpenedClipboard open(static_cast<HWND>(Window));
    if (!open)
        return false;
    // The program's window owns what EmptyClipboard leaves.
    if (!EmptyClipboard()) {
        qCWarning(lcPlatform, "the clipboard could not be emptied (error %lu)", GetLastError());
        return false;
    }
    OwnContent = Content();
    return true;
}

bool WindowsClipboard::OfferText(const QString &Text, const Content &Extra, WindowId Reader)
{
    if (!Window)
        return false;
    DWORD readerProcess = 0;
    if (Reader != 0)
        GetWindowThreadProcessId(reinterpret_cast<HWND>(Reader), &readerProcess);
    const OpenedClipboard open(static_cast<HWND>(Window));
    if (!open)
        return false;
    if (!EmptyClipboard()) {
        qCWarning(lcPlatform, "the clipboard could not be emptied (error %lu)", GetLastError());
        return false;
    }
    Content own;
    own.append({TextName(), Utf16Bytes(Text)});
    // Rendered on request, so the system asks the program each time a program first reads it.
    // SetClipboardData returns null for a delayed format whether it worked or not.
    SetClipboardData(CF_UNICODETEXT, nullptr);
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        qCWarning(lcPlatform, "the composed text could not be offered (error %lu)", GetLastError());
        OwnContent = Content();
        return false;
    }
    // The managers' marks (Qt programs on Windows, CopyQ among them, register MIME types
    // under their own names) and Windows' own, with real data: a manager reads them at once.
    bool marked = true;
    for (const Content *marks : {&Extra, &WindowsMarks()}) {
        for (const auto &[name, value] : *marks) {
            const UINT format = FormatOf(name);
            marked = format != 0 && SetData(format, value) && marked;
            own.append({name, value});
        }
    }
    if (!marked)
        qCWarning(lcPlatform, "the composed text lacks a mark for clipboard managers");
    own.append({TextAlias(), Text.toUtf8()});
    OwnContent = std::move(own);
    OfferedText = Text;
    OfferRendered = false;
    ReaderProcess = readerProcess;
    return true;
}

void WindowsClipboard::GiveBack(const Content &Saved)
{
    if (!Window)
        return;
    const OpenedClipboard open(static_cast<HWND>(Window));
    if (!open) {
        qCWarning(lcPlatform, "the clipboard's content could not be given back");
        return;
    }
    if (!EmptyClipboard()) {
        qCWarning(lcPlatform,
                  "the clipboard could not be emptied to give its content back "
                  "(error %lu)",
                  GetLastError());
        return;
    }
    int failed = 0;
    for (const auto &[name, value] : Saved) {
        if (IsTextAlias(name, value, Saved))
            continue;
        const UINT format = FormatOf(name);
        if (format == 0 || !IsMemoryFormat(format) || !SetData(format, value))
            ++failed;
    }
    if (failed > 0) {
        qCWarning(lcPlatform, "%d of the clipboard's %lld formats could not be given back", failed,
                  static_cast<long long>(Saved.size()));
    }
    OwnContent = Saved;
}
