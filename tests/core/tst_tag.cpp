#include <QTest>
class tst_Tag : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_Tag)
#include "tst_tag.moc"
