// SPDX-License-Identifier: GPL-3.0-or-later
// What holds for GNOME's remote-desktop session without a GNOME to talk to: a reader that closes
// its end of a pipe early (mutter stops reading a text at 4 MiB) does not end the program.
#include "platform/gnome/MutterRemoteDesktop.h"

#include <QTest>

#include <cerrno>
#include <unistd.h>

class tst_MutterRemoteDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writingToAClosedPipeFailsInsteadOfEndingTheProgram();
};

void tst_MutterRemoteDesktop::writingToAClosedPipeFailsInsteadOfEndingTheProgram()
{
    const MutterRemoteDesktop session;
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    ::close(ends[0]);
    const char data[] = "the rest of a long text";
    errno = 0;
    // Without the session's care, SIGPIPE ends this test here.
    QCOMPARE(::write(ends[1], data, sizeof data), ssize_t(-1));
    QCOMPARE(errno, EPIPE);
    ::close(ends[1]);
}

QTEST_GUILESS_MAIN(tst_MutterRemoteDesktop)
#include "tst_mutter_remote_desktop.moc"
