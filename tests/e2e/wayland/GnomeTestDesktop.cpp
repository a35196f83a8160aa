// SPDX-License-Identifier: GPL-3.0-or-later
#include "GnomeTestDesktop.h"

#include "WaylandTestDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <csignal>

namespace {

// Drives a GNOME Shell desktop for tests through one remote-desktop session, Hands, which plays
// the keys and serves or reads the clipboard. What an editor reports comes back the other way, as
// lines on its standard output that ReadEditor turns into EditorFocused and LastText. The waits
// run the event loop, since those lines and the clipboard's transfer requests are handled there.
// Content put on the clipboard stays in Offered, from which later requests are answered. Failures
// pass through Fail, which keeps the latest reason.
const QString ShellService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString SessionsPath = QStringLiteral("/org/gnome/Mutter/RemoteDesktop/Session");

quint32 KeySymOf(const QString &Name)
{
    // Only these four names match in any case; other names reach xkbcommon as written, so "Home"
    // is found and "home" is not.
    static const QHash<QString, QString> modifiers = {
        {QStringLiteral("ctrl"), QStringLiteral("Control_L")},
        {QStringLiteral("alt"), QStringLiteral("Alt_L")},
        {QStringLiteral("shift"), QStringLiteral("Shift_L")},
        {QStringLiteral("super"), QStringLiteral("Super_L")}};
    const QString name = modifiers.value(Name.toLower(), Name);
    return xkb_keysym_from_name(qPrintable(name), XKB_KEYSYM_NO_FLAGS);
}

} // namespace

GnomeTestDesktop::GnomeTestDesktop()
{
    // Connected before the session opens, so no request comes without a handler. A type that is
    // not in Offered is still answered, with no bytes.
    QObject::connect(&Hands, &MutterRemoteDesktop::TransferRequested,
                     [this](const QString &Type, quint32 Serial) {
                         for (const auto &[type, data] : std::as_const(Offered)) {
                             if (type == Type) {
                                 Hands.Write(Serial, data);
                                 return;
                             }
                         }
                         Hands.Write(Serial, QByteArray());
                     });
    HandsReady = Hands.Open();
    if (!HandsReady) {
        Fail(QStringLiteral("the tests' remote-desktop session did not open"));
        return;
    }
    // The shell starts in its overview, where keys go to its search.
    Key(QStringLiteral("Escape"));
    QTest::qWait(300);
}

GnomeTestDesktop::~GnomeTestDesktop()
{
    // The editor's output handler uses members that are destroyed before EditorProcess, so the
    // process must be gone before member destruction begins.
    StopEditor();
    Hands.Close();
}

bool GnomeTestDesktop::Fail(const QString &Reason)
{
    // Success does not clear Error, so it means something only after a call has failed. The
    // constant false lets callers write "return Fail(...)" or "|| Fail(...)".
    Error = Reason;
    qWarning("%s", qPrintable(Reason));
    return false;
}

bool GnomeTestDesktop::Chord(const QList<quint32> &KeySyms)
{
    for (const quint32 keySym : KeySyms) {
        if (!Hands.Key(keySym, true))
            return Fail(QStringLiteral("a key could not be pressed"));
    }
    // Released in reverse, so modifiers outlast the key they modify: "ctrl+alt+b" presses
    // Control_L, Alt_L, b and releases b, Alt_L, Control_L.
    for (auto key = KeySyms.crbegin(); key != KeySyms.crend(); ++key) {
        if (!Hands.Key(*key, false))
            return Fail(QStringLiteral("a key could not be released"));
    }
    return true;
}

bool GnomeTestDesktop::Key(const QString &Combination)
{
    // Every name is resolved before the first press, so a misspelt one leaves no modifier held. As
    // "+" separates names, the plus key itself has to be given as "plus".
    QList<quint32> keySyms;
    for (const QString &name : Combination.split(u'+')) {
        const quint32 keySym = KeySymOf(name);
        if (keySym == XKB_KEY_NoSymbol)
            return Fail(QStringLiteral("no key \"%1\"").arg(name));
        keySyms << keySym;
    }
    return Chord(keySyms);
}

bool GnomeTestDesktop::Down(const QString &Name)
{
    // The key stays held across later calls until Up is called with the same name.
    return Hands.Key(KeySymOf(Name), true) || Fail(QStringLiteral("%1 not pressed").arg(Name));
}

bool GnomeTestDesktop::Up(const QString &Name)
{
    return Hands.Key(KeySymOf(Name), false) || Fail(QStringLiteral("%1 not released").arg(Name));
}

bool GnomeTestDesktop::Type(const QString &Text)
{
    // UCS-4 keeps a character beyond the 16-bit range as one key instead of two surrogates. A line
    // break is mapped by hand because xkbcommon would turn it into Linefeed, not Return.
    for (const char32_t character : Text.toUcs4()) {
        const quint32 keySym = character == U'\n' ? XKB_KEY_Return : xkb_utf32_to_keysym(character);
        if (!Chord({keySym}))
            return false;
    }
    return true;
}

void GnomeTestDesktop::ReadEditor()
{
    // Output arrives in arbitrary pieces: "text ab" may come first and "c" with its line break
    // later. The unfinished tail waits in Pending, and UTF-8 is decoded only from whole lines, so
    // no character is cut in two.
    Pending += EditorProcess->readAllStandardOutput();
    for (qsizetype end = Pending.indexOf('\n'); end >= 0; end = Pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(Pending.left(end));
        Pending.remove(0, end + 1);
        if (line.startsWith(QLatin1String("focus ")))
            EditorFocused = line.endsWith(u'1');
        else if (line.startsWith(QLatin1String("text "))) {
            QString text;
            const QString escaped = line.mid(5);
            // Undoes the escaping that keeps a text on one line. Scanning from the left matters:
            // \n becomes a line break, while \\n becomes a backslash followed by the letter n. A
            // lone backslash at the end is kept.
            for (qsizetype at = 0; at < escaped.size(); ++at) {
                if (escaped[at] == u'\\' && at + 1 < escaped.size()) {
                    ++at;
                    text += escaped[at] == u'n' ? QChar(u'\n') : escaped[at];
                } else {
                    text += escaped[at];
                }
            }
            LastText = text;
        }
    }
}

void GnomeTestDesktop::StopEditor()
{
    if (!EditorProcess)
        return;
    EditorProcess->kill();
    EditorProcess->waitForFinished(5000);
    EditorProcess.reset();
    // Reset only after the process is gone, as its last output may still be read during the wait.
    // Otherwise the old text or focus could satisfy a wait meant for the next editor, or half a
    // line could join its first one.
    EditorFocused = false;
    LastText.clear();
    Pending.clear();
}

bool GnomeTestDesktop::StartEditor(Editor Kind)
{
    StopEditor();
    EditorProcess = std::make_unique<QProcess>();
    // Errors go to the tests' own error stream, leaving standard output to the reports.
    EditorProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(EditorProcess.get(), &QProcess::readyReadStandardOutput,
                     [this] { ReadEditor(); });
    if (Kind == Editor::Gtk) {
        EditorProcess->start(
            QStringLiteral("/usr/bin/python3"),
            {WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_REPORT_EDITOR_GTK))});
    } else {
        // Set for the child alone, so the tests' own platform choice stays as it is.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        EditorProcess->setProcessEnvironment(environment);
        EditorProcess->start(
            WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_REPORT_EDITOR_QT)), {});
    }
    if (!EditorProcess->waitForStarted())
        return Fail(EditorProcess->errorString());
    return WaitForEditorFocus(true, 20000);
}

bool GnomeTestDesktop::WaitForEditorFocus(bool Focused, int Milliseconds)
{
    if (QTest::qWaitFor([&] { return EditorFocused == Focused; }, Milliseconds))
        return true;
    return Fail(Focused ? QStringLiteral("the editor did not get the focus")
                        : QStringLiteral("the editor kept the focus"));
}

bool GnomeTestDesktop::WaitForEditorText(const QString &Text, int Milliseconds)
{
    if (QTest::qWaitFor([&] { return LastText == Text; }, Milliseconds))
        return true;
    return Fail(QStringLiteral("the editor holds \"%1\", not \"%2\"").arg(LastText, Text));
}

bool GnomeTestDesktop::SetClipboard(const QString &Text)
{
    return SetClipboard(Text.toUtf8(), QStringLiteral("text/plain;charset=utf-8"));
}

bool GnomeTestDesktop::SetClipboard(const QByteArray &Content, const QString &Type)
{
    // Stored before the offer, because a transfer request may follow as soon as the offer stands.
    Offered = {{Type, Content}};
    if (!Hands.Offer({Type}))
        return Fail(QStringLiteral("the hands could not take the clipboard"));
    if (!QTest::qWaitFor([this] { return Hands.OwnsClipboard(); }, 3000))
        return Fail(QStringLiteral("mutter did not make the hands the clipboard's owner"));
    return true;
}

std::optional<QByteArray> GnomeTestDesktop::ClipboardContent(const QString &Type)
{
    // Ownership decides where the content comes from, so Hands catches up before being asked. Its
    // own content is taken from Offered without a transfer, by exact type: after SetClipboard with
    // a text, plain "text/plain" finds nothing here.
    Hands.CatchUp();
    if (Hands.OwnsClipboard()) {
        for (const auto &[type, data] : std::as_const(Offered)) {
            if (type == Type)
                return data;
        }
        return std::nullopt;
    }
    if (!Hands.OwnerTypes().contains(Type))
        return std::nullopt;
    // A wide bound: the shell writes what it keeps from its own loop, slow on a busy machine.
    return Hands.Read(Type, 10000);
}

int GnomeTestDesktop::OtherSessions()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        ShellService, SessionsPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    static const QRegularExpression node(QStringLiteral("<node name=\"[^\"]+\""));
    const QString xml = reply.arguments().constFirst().toString();
    // Counts the named child nodes, less the hands' own session: two nodes with Hands open give 1.
    // A failed call gives -1 above, which never passes for "no sessions" in ClipboardGivenBack.
    return int(xml.count(node)) - (Hands.IsOpen() ? 1 : 0);
}

QString GnomeTestDesktop::ClipboardGivenBack()
{
    // A timeout is recorded but does not stop the reading, so a text may be returned although
    // LastError has a reason.
    if (!QTest::qWaitFor([&] { return OtherSessions() == 0; }, 10000))
        Fail(QStringLiteral("%1 remote-desktop sessions stay open").arg(OtherSessions()));
    for (const char *type : {"text/plain;charset=utf-8", "text/plain"}) {
        if (const auto text = ClipboardContent(QString::fromLatin1(type)))
            return QString::fromUtf8(*text);
    }
    // Which it was tells a clipboard the shell did not keep from one it could not hand over.
    Fail(Hands.OwnerTypes().isEmpty()
             ? QStringLiteral("the clipboard has no owner")
             : QStringLiteral("the clipboard's text could not be read; it lists %1")
                   .arg(Hands.OwnerTypes().join(u' ')));
    return QString();
}

bool GnomeTestDesktop::ShellUp()
{
    // An unset variable gives 0, and kill with 0 would address the caller's own process group and
    // succeed, hence the check for a positive number. Signal 0 only tests that the process exists.
    const qint64 shell = qEnvironmentVariable("QUILLTAG_E2E_COMPOSITOR_PID").toLongLong();
    if (shell > 0 && ::kill(pid_t(shell), 0) == 0)
        return true;
    return Fail(QStringLiteral("GNOME Shell is down"));
}

bool GnomeTestDesktop::EndTest(bool Failed)
{
    const bool up = ShellUp();
    if (Failed || !up) {
        QFile log(qEnvironmentVariable("QUILLTAG_E2E_LOGS") + QStringLiteral("/gnome-shell.log"));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll();
            // Only the last 4000 bytes, where the latest messages are; a shorter log is printed
            // whole.
            std::fputs(text.right(4000).constData(), stderr);
        }
    }
    return up;
}
