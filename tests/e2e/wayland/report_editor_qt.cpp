// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland-native Qt editor for the tests on GNOME, where nothing tells a plain program which
// window has the focus: it says itself, on standard output, when it gains or loses the focus
// ("focus 1", "focus 0") and what its text is after every change ("text ..." with backslash
// escapes).
#include <QApplication>
#include <QPlainTextEdit>
#include <QWindow>

#include <cstdio>

namespace {

void Say(const QString &Line)
{
    std::fputs(qPrintable(Line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmora.QuilltagTest.QtEditor"));
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("report editor (Qt)"));
    editor.resize(600, 400);
    QObject::connect(&editor, &QPlainTextEdit::textChanged, [&editor] {
        QString text = editor.toPlainText();
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
        Say(QStringLiteral("text ") + text);
    });
    editor.show();
    QObject::connect(editor.windowHandle(), &QWindow::activeChanged, [&editor] {
        Say(QStringLiteral("focus %1").arg(editor.windowHandle()->isActive() ? 1 : 0));
    });
    return QApplication::exec();
}
