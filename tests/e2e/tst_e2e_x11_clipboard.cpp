// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 clipboard backend against a real X server, asked by a second client as a clipboard
// manager asks: the composed text must go to requests made since it was offered, and not to one
// stamped with a time from before, which comes from a program that has not yet seen the change
// and would take the text without the marks that keep it out of a manager's history.
#include "platform/ClipboardSwap.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/XcbReply.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>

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

    // The clipboard's text as its owner answers a request stamped Time, or nothing when the
    // owner refuses; Qt's side of the owner is served meanwhile.
    std::optional<QByteArray> Read(xcb_timestamp_t Time)
    {
        xcb_convert_selection(Connection, Window, Clipboard, Utf8, Property, Time);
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

private:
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
    xcb_atom_t Property = XCB_ATOM_NONE;
    xcb_atom_t Stamp = XCB_ATOM_NONE;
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
    void composedTextGoesOnlyToRequestsSinceItsOffer_data();
    void composedTextGoesOnlyToRequestsSinceItsOffer();
};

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
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY2(x11 && x11->connection(), "run under tests/e2e/run-desktop.sh");
    const X11Atoms atoms = X11Atoms::Intern(x11->connection());
    X11Clipboard board(x11->connection(), atoms);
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

QTEST_MAIN(tst_E2EX11Clipboard)
#include "tst_e2e_x11_clipboard.moc"
