// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// One remote-desktop session of mutter, GNOME's compositor, over D-Bus: the only way GNOME lets
// a plain program play keys into another window and use the clipboard without the focus.
// While a session is open GNOME shows an indicator in the top bar, so a session is opened for
// an activation and closed again after it. The user can stop it from the indicator; it is
// then closed, and the next Open makes a new one.
class MutterRemoteDesktop : public QObject
{
    Q_OBJECT

public:
    explicit MutterRemoteDesktop(QObject *Parent = nullptr);
    ~MutterRemoteDesktop() override;
    MutterRemoteDesktop(const MutterRemoteDesktop &) = delete;
    MutterRemoteDesktop &operator=(const MutterRemoteDesktop &) = delete;

    // True when mutter's remote desktop is on the session bus.
    static bool Available();

    // Creates and starts a session with its clipboard, unless one is open; false, logged,
    // when mutter refused.
    bool Open();
    // Stops the session, if one is open.
    void Close();
    bool IsOpen() const { return !SessionPath.isEmpty(); }

    // A key by its keysym, pressed or released, into the window with the focus.
    bool Key(quint32 KeySym, bool Pressed);
    // A key by its kernel key code, as the keymap of the seat has it.
    bool KeyCode(quint32 EvdevCode, bool Pressed);
    // Handles every signal mutter sent before now: what is told later happened later.
    void CatchUp();

    // The clipboard's types as its owner last announced them, and whether the owner is this
    // session.
    const QStringList &OwnerTypes() const { return Types; }
    bool OwnsClipboard() const { return SessionOwns; }
    // The clipboard's content in one type; nothing when it could not be read within
    // Milliseconds.
    std::optional<QByteArray> Read(const QString &MimeType, int Milliseconds = 2000);
    // Makes the session the clipboard's owner with these types; each request comes as
    // TransferRequested and is answered with Write.
    bool Offer(const QStringList &MimeTypes);
    // Leaves the clipboard without an owner, if the session owns it.
    bool Unset();
    // Answers a request: the data, written and, once mutter has read it, the descriptor
    // closed, every copy of it.
    bool Write(quint32 Serial, const QByteArray &Data);
    // Returns once mutter has done what it was given to do before now, the reading of pipes
    // that were written to among it.
    void Settle();

Q_SIGNALS:
    // Initial is set for the owner that mutter announces as the session's clipboard starts:
    // the state then, not a change.
    void OwnerChanged(const QStringList &MimeTypes, bool SessionIsOwner, bool Initial);
    void TransferRequested(const QString &MimeType, quint32 Serial);
    // The session ended without Close: the user stopped it, or mutter did.
    void Closed();

private Q_SLOTS:
    void OnOwnerChanged(const QVariantMap &Options);
    void OnTransfer(const QString &MimeType, uint Serial);
    void OnClosed();

private:
    bool Call(const QString &Method, const QVariantList &Arguments = {});
    // Returns once mutter's main loop has answered: what it did before is done.
    void RoundTrip();
    void Forget();

    QString SessionPath;
    bool Starting = false;
    QStringList Types;
    bool SessionOwns = false;
};
