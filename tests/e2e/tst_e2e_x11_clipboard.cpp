// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 clipboard backend against a real X server, asked by a second client as a clipboard
// manager asks: the composed text must go to requests made since it was offered, and not to one
// stamped with a time from before, which comes from a program that has not yet seen the change
// and would take the text without the marks that keep it out of a manager's history. And a
// target's copy must be seen even when it carries the very time the program took the clipboard
// at, as a copy made within the same millisecond does.
#include "platform/ClipboardSwap.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/XcbReply.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <xcb/xcb.h>

namespace {

// A second X client, as a clipboard manager is: its own connection and window.
class Requester
{
public:
    Requester() : Connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(Connection))
            return;
        Window = xcb_generate_id(Connection);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        Clipboard = Atom("CLIPBOARD");
        Utf8 = Atom("UTF8_STRING");
        Timestamp = Atom("TIMESTAMP");
        Property = Atom("QUILLTAG_TEST_TRANSFER");
        Stamp = Atom("QUILLTAG_TEST_STAMP");
    }
    ~Requester() { xcb_disconnect(Connection); }

    bool Connected() const { return Window != XCB_NONE; }

    // The server's present time, told in the notice of a property change.
    xcb_timestamp_t ServerTime()
    {
        xcb_change_property(Connection, XCB_PROP_MODE_APPEND, Window, Stamp, XCB_ATOM_INTEGER, 32,
                            0, nullptr);
        xcb_flush(Connection);
        while (xcb_generic_event_t *event = xcb_wait_for_event(Connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto *notice = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (notice->atom == Stamp)
                    return notice->time;
            }
        }
        return XCB_CURRENT_TIME;
    }

    // A time the server's clock has left behind.
    xcb_timestamp_t PastTime()
    {
        const xcb_timestamp_t then = ServerTime();
        while (ServerTime() == then) {
        }
        return then;
    }

    // The time the clipboard's owner took it at, as it tells it.
    std::optional<xcb_timestamp_t> OwnersTime()
    {
        const std::optional<QByteArray> told = Read(XCB_CURRENT_TIME, Timestamp);
        if (!told || told->size() != sizeof(xcb_timestamp_t))
            return std::nullopt;
        xcb_timestamp_t time = 0;
        std::memcpy(&time, told->constData(), sizeof time);
        return time;
    }

    // The clipboard's text as its owner answers a request stamped Time, or nothing when the
    // owner refuses; Qt's side of the owner is served meanwhile.
    std::optional<QByteArray> Read(xcb_timestamp_t Time) { return Read(Time, Utf8); }

private:
    std::optional<QByteArray> Read(xcb_timestamp_t Time, xcb_atom_t Target)
    {
        xcb_convert_selection(Connection, Window, Clipboard, Target, Property, Time);
        xcb_flush(Connection);
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            while (xcb_generic_event_t *event = xcb_poll_for_event(Connection)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
                if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                    continue;
                const auto *notice = reinterpret_cast<xcb_selection_notify_event_t *>(event);
                if (notice->property == XCB_NONE)
                    return std::nullopt;
                const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                    Connection,
                    xcb_get_property(Connection, 1, Window, Property, XCB_ATOM_ANY, 0, 1 << 16),
                    nullptr));
                if (!reply)
                    return QByteArray();
                return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                  xcb_get_property_value_length(reply.get()));
            }
        }
        return QByteArrayLiteral("(no answer)");
    }

    xcb_atom_t Atom(const char *Name)
    {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            Connection,
            xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t *Connection;
    xcb_window_t Window = XCB_NONE;
    xcb_atom_t Clipboard = XCB_ATOM_NONE;
    xcb_atom_t Utf8 = XCB_ATOM_NONE;
    xcb_atom_t Timestamp = XCB_ATOM_NONE;
    xcb_atom_t Property = XCB_ATOM_NONE;
    xcb_atom_t Stamp = XCB_ATOM_NONE;
};

// A target that copies a text, as an editor does on Ctrl+Insert, and serves it on a thread of its
// own while the program, which reads it, waits for the answer.
class CopyingTarget
{
public:
    CopyingTarget() : Connection(xcb_connect(nullptr, nullptr))
    {
        Window = xcb_generate_id(Connection);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (auto [atom, name] :
             {std::pair{&Clipboard, "CLIPBOARD"}, {&Utf8, "UTF8_STRING"}, {&Targets, "TARGETS"}}) {
            const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
                Connection,
                xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr));
            *atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
    }
    ~CopyingTarget()
    {
        if (Server.joinable()) {
            // A message to itself ends the serving thread.
            xcb_client_message_event_t end = {};
            end.response_type = XCB_CLIENT_MESSAGE;
            end.format = 32;
            end.window = Window;
            end.type = Targets;
            xcb_send_event(Connection, 0, Window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&end));
            xcb_flush(Connection);
            Server.join();
        }
        xcb_disconnect(Connection);
    }

    // Takes the clipboard with Text, stamped Time; whether the server made it the owner.
    bool Copy(const QByteArray &Text, xcb_timestamp_t Time)
    {
        Copied = Text;
        xcb_set_selection_owner(Connection, Window, Clipboard, Time);
        const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            Connection, xcb_get_selection_owner(Connection, Clipboard), nullptr));
        if (!owner || owner->owner != Window)
            return false;
        Server = std::thread([this] { Serve(); });
        return true;
    }

private:
    void Serve()
    {
        while (xcb_generic_event_t *event = xcb_wait_for_event(Connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CLIENT_MESSAGE)
                return;
            if (type != XCB_SELECTION_REQUEST)
                continue;
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t answer = {};
            answer.response_type = XCB_SELECTION_NOTIFY;
            answer.time = request->time;
            answer.requestor = request->requestor;
            answer.selection = request->selection;
            answer.target = request->target;
            answer.property = request->property;
            if (request->target == Targets) {
                const xcb_atom_t offered[] = {Targets, Utf8};
                xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                    request->property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request->target == Utf8) {
                xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                    request->property, Utf8, 8,
                                    static_cast<uint32_t>(Copied.size()), Copied.constData());
            } else {
                answer.property = XCB_NONE;
            }
            xcb_send_event(Connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&answer));
            xcb_flush(Connection);
        }
    }

    xcb_connection_t *Connection;
    xcb_window_t Window = XCB_NONE;
    xcb_atom_t Clipboard = XCB_ATOM_NONE;
    xcb_atom_t Utf8 = XCB_ATOM_NONE;
    xcb_atom_t Targets = XCB_ATOM_NONE;
    QByteArray Copied;
    std::thread Server;
};

enum class Stamped
{
    BeforeTheOffer,
    AfterTheOffer,
    CurrentTime
};

} // namespace

class tst_E2EX11Clipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void composedTextGoesOnlyToRequestsSinceItsOffer_data();
    void composedTextGoesOnlyToRequestsSinceItsOffer();
    void copyInTheMillisecondOfTheTakingIsSeen();
    void takingTheClipboardLeavesItsMillisecondBehind();

private:
    // The program's own connection, Qt's, on which the backend runs.
    xcb_connection_t *Connection = nullptr;
    X11Atoms Atoms;
};

void tst_E2EX11Clipboard::initTestCase()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY2(x11 && x11->connection(), "run under tests/e2e/run-desktop.sh");
    Connection = x11->connection();
    Atoms = X11Atoms::Intern(Connection);
}

void tst_E2EX11Clipboard::composedTextGoesOnlyToRequestsSinceItsOffer_data()
{
    QTest::addColumn<Stamped>("stamped");
    QTest::addColumn<bool>("answered");
    QTest::newRow("a manager that has not seen the change") << Stamped::BeforeTheOffer << false;
    QTest::newRow("a paste after the offer") << Stamped::AfterTheOffer << true;
    QTest::newRow("a reader without a time") << Stamped::CurrentTime << true;
}

void tst_E2EX11Clipboard::composedTextGoesOnlyToRequestsSinceItsOffer()
{
    QFETCH(Stamped, stamped);
    QFETCH(bool, answered);
    X11Clipboard board(Connection, Atoms);
    Requester manager;
    QVERIFY(manager.Connected());

    // The clipboard taken as an activation takes it, then a moment in which the program handles
    // no event, as while the user picks a tag.
    QVERIFY(board.TakeEmpty());
    const xcb_timestamp_t before = manager.PastTime();
    const QString composed = QStringLiteral("<b>word</b>");
    QVERIFY(board.OfferText(composed, ClipboardSwap::ManagerMarks(), 0));
    const xcb_timestamp_t time = stamped == Stamped::BeforeTheOffer  ? before
                                 : stamped == Stamped::AfterTheOffer ? manager.ServerTime()
                                                                     : XCB_CURRENT_TIME;
    const std::optional<QByteArray> text = manager.Read(time);
    if (answered)
        QCOMPARE(text.value_or("(refused)"), composed.toUtf8());
    else
        QVERIFY2(!text, text->constData());
}

void tst_E2EX11Clipboard::copyInTheMillisecondOfTheTakingIsSeen()
{
    X11Clipboard board(Connection, Atoms);
    Requester manager;
    CopyingTarget target;
    QVERIFY(manager.Connected());

    QVERIFY(board.TakeEmpty());
    board.SetWatching(true);
    QSignalSpy told(&board, &ClipboardBackend::ForeignContentArrived);
    // The target's copy carries the time the program took the clipboard at, as one made within
    // the same millisecond does; Qt ignores the clear that comes with it.
    const std::optional<xcb_timestamp_t> taken = manager.OwnersTime();
    QVERIFY(taken);
    QVERIFY(target.Copy("copied", *taken));
    QTRY_VERIFY_WITH_TIMEOUT((board.Poll(), !told.isEmpty()), 5000);
    QCOMPARE(board.ForeignText().value_or(QStringLiteral("(unreadable)")),
             QStringLiteral("copied"));
    board.SetWatching(false);
}

void tst_E2EX11Clipboard::takingTheClipboardLeavesItsMillisecondBehind()
{
    X11Clipboard board(Connection, Atoms);
    Requester manager;
    QVERIFY(manager.Connected());
    // The copy keys follow at once: a copy they make must come after the taking, or Qt would
    // ignore its clear and read it with the formats of the owner before.
    for (int round = 0; round < 20; ++round) {
        QVERIFY(board.TakeEmpty());
        const xcb_timestamp_t now = manager.ServerTime();
        const std::optional<xcb_timestamp_t> taken = manager.OwnersTime();
        QVERIFY(taken);
        QVERIFY2(now > *taken, qPrintable(QStringLiteral("round %1: taken at %2, and now is %3")
                                              .arg(round)
                                              .arg(*taken)
                                              .arg(now)));
        board.GiveBack({});
    }
}

QTEST_MAIN(tst_E2EX11Clipboard)
#include "tst_e2e_x11_clipboard.moc"
