// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard backend against the system's clipboard (Wine's, in the test command):
// the composed text is offered for rendering on request, with the marks that keep it out of
// clipboard managers, Windows' clipboard history and its cloud clipboard, and a program's read
// is told; the user's content comes back byte for byte.
#include "platform/ClipboardSwap.h"
#include "platform/windows/WindowsClipboard.h"

#include <QSignalSpy>
#include <QTest>

#include <qt_windows.h>

namespace {

// What the clipboard holds in the registered format Name: nothing when it holds no such format.
std::optional<QByteArray> Registered(const wchar_t *Name)
{
    const UINT format = RegisterClipboardFormatW(Name);
    if (format == 0 || !IsClipboardFormatAvailable(format) || !OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const void *locked = GlobalLock(data)) {
            bytes = QByteArray(static_cast<const char *>(locked),
                               static_cast<qsizetype>(GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// The clipboard's text as a program reads it, which makes the owner render a delayed one.
QString ReadText()
{
    QString text;
    if (!OpenClipboard(nullptr))
        return QStringLiteral("(clipboard not opened)");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *locked = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = QString::fromWCharArray(locked);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

class tst_WindowsClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composedTextCarriesTheMarksAndIsRenderedWhenRead_data();
    void composedTextCarriesTheMarksAndIsRenderedWhenRead();
    void usersContentComesBack();
};

void tst_WindowsClipboard::composedTextCarriesTheMarksAndIsRenderedWhenRead_data()
{
    QTest::addColumn<QString>("mark");
    // Windows' own: clipboard managers, the clipboard history, the cloud clipboard.
    QTest::newRow("monitors") << "ExcludeClipboardContentFromMonitorProcessing";
    QTest::newRow("history") << "CanIncludeInClipboardHistory";
    QTest::newRow("cloud") << "CanUploadToCloudClipboard";
    // The older one that several managers honour, and the password manager hint of KDE's and
    // CopyQ's, which Qt programs on Windows register under the MIME type's name.
    QTest::newRow("viewers") << "Clipboard Viewer Ignore";
    QTest::newRow("password managers") << "x-kde-passwordManagerHint";
}

void tst_WindowsClipboard::composedTextCarriesTheMarksAndIsRenderedWhenRead()
{
    QFETCH(QString, mark);
    WindowsClipboard board;
    QSignalSpy requested(&board, &ClipboardBackend::OfferRequested);
    QVERIFY(board.OfferText(QStringLiteral("<b>word</b>"), ClipboardSwap::ManagerMarks(), 0));
    const std::optional<QByteArray> value =
        Registered(reinterpret_cast<const wchar_t *>(mark.utf16()));
    QVERIFY2(value, "the mark is not on the clipboard");
    if (mark == u"x-kde-passwordManagerHint")
        QVERIFY(value->startsWith("secret"));
    else
        QCOMPARE(value->left(4), QByteArray(4, '\0'));
    // Nothing rendered until a program reads the text, then told once.
    QVERIFY(requested.isEmpty());
    QCOMPARE(ReadText(), QStringLiteral("<b>word</b>"));
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.first().at(1).toBool(), true);
    board.GiveBack({});
}

void tst_WindowsClipboard::usersContentComesBack()
{
    WindowsClipboard board;
    const QByteArray bytes("caption\0data", 12);
    QVERIFY(board.OfferText(QStringLiteral("<b>word</b>"), ClipboardSwap::ManagerMarks(), 0));
    board.GiveBack({{QStringLiteral("Quilltag Test Caption Format"), bytes}});
    QCOMPARE(Registered(L"Quilltag Test Caption Format").value_or("(none)").left(12), bytes);
    QVERIFY(!Registered(L"CanIncludeInClipboardHistory"));
}

QTEST_MAIN(tst_WindowsClipboard)
#include "tst_windows_clipboard.moc"
