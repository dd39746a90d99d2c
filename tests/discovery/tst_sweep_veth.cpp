// SPDX-License-Identifier: Apache-2.0
// The sweep for real: this test runs in a client namespace joined by a veth pair to a box
// namespace, where it starts the simulator (run through run-veth-test.sh, which makes both).
#include "BoxSimProcess.h"
#include "BrpDiscover.h"
#include "DeviceIdentity.h"
#include "ImgrMsg.h"
#include "SweepHelpers.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using namespace sweeptest;

namespace {

const QHostAddress kBroadcast(QHostAddress::Broadcast);

// One DISCOVER as the simulator reported it, parsed from one line of its output.
struct Discover
{
    // The simulator's own time stamp; only the difference between two of them is used.
    qint64 ms = 0;
    QString from;
    QString to;
    QString src;
    // Decoded from the reported hex, so it can be compared byte for byte with
    // makeDiscover().pack().
    QByteArray bytes;
};

// A simulator in the box namespace that reports every DISCOVER it reads.
class BoxSim : public BoxSimProcess
{
public:
    // Each entry of boxes becomes one --box argument for the simulator.
    explicit BoxSim(const QStringList &boxes)
        : BoxSimProcess(arguments(boxes))
    {
    }

    // The DISCOVERs reported so far, after waiting up to waitMs for count of them.
    QList<Discover> discovers(int count, int waitMs = 1000)
    {
        // The name field must be present but is not captured; to and src may be empty.
        static const QRegularExpression line(
            QStringLiteral(R"(DISCOVER ms=(\d+) from=(\S+) to=(\S*) src=(\S*) name=\S* bytes=([0-9a-f]+))"));
        const QDeadlineTimer deadline(waitMs);
        for (;;) {
            QList<Discover> found;
            // Each round re-parses all output so far and rebuilds found from scratch, so a line is
            // never counted twice.
            for (auto it = line.globalMatch(QString::fromUtf8(output(10))); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                found.append({ m.captured(1).toLongLong(), m.captured(2), m.captured(3), m.captured(4),
                               QByteArray::fromHex(m.captured(5).toLatin1()) });
            }
            // On the deadline it returns what it has, so a shortfall shows up as a failed size
            // comparison instead of a hang.
            if (found.size() >= count || deadline.hasExpired())
                return found;
        }
    }

private:
    static QStringList arguments(const QStringList &boxes)
    {
        QStringList args { QStringLiteral("--address"), QStringLiteral("10.77.0.2"), QStringLiteral("--discovery") };
        for (const QString &box : boxes)
            args << QStringLiteral("--box") << box;
        return args;
    }
};

} // namespace

class TestSweepVeth : public QObject
{
    Q_OBJECT

private:
    // The real device id, so the compared bytes are the ones brpDiscover sends in normal use.
    const QByteArray m_id = DeviceIdentity().deviceIdBytes();

private slots:
    void initTestCase()
    {
        // Stops at once unless run-veth-test.sh set this variable, because every case below needs
        // the two namespaces that script makes.
        QVERIFY2(!qEnvironmentVariable("FALQUIN_BOX_NETNS").isEmpty(), "run this through run-veth-test.sh");
    }

    void twoDiscoversPerTargetWithTheRightBytes()
    {
        BoxSim sim({});
        QVERIFY(sim.waitReady());
        const QString iface = qEnvironmentVariable("FALQUIN_CLIENT_IFACE");
        // The interface name comes from FALQUIN_CLIENT_IFACE; src and bcast are the client's own
        // address and its subnet broadcast.
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("brpDiscover: DISCOVER on %1  src=10.77.0.1  "
                                                       "bcast=10.77.0.255")
                                            .arg(iface)));
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(m_id, "Falquin", 500, nullptr, kBroadcast);

        // Waits up to the default 1 s for the two passes.
        const QList<Discover> seen = sim.discovers(2);
        QCOMPARE(seen.size(), 2);
        const QByteArray expected = imgr::makeDiscover(m_id, "Falquin", QStringLiteral("10.77.0.1")).pack();
        for (const Discover &d : seen) {
            // The requests come from port 31064 on the client address, not from an ephemeral port.
            QCOMPARE(d.from, QStringLiteral("10.77.0.1:31064"));
            QCOMPARE(d.to, QStringLiteral("10.77.0.255"));
            QCOMPARE(d.src, QStringLiteral("10.77.0.1"));
            QCOMPARE(d.bytes.toHex(' '), expected.toHex(' '));
        }
        const qint64 gap = seen[1].ms - seen[0].ms;
        QVERIFY2(gap >= 90, QByteArray::number(gap)); // the second pass waits its turn

        QCOMPARE(devices.size(), 1); // the box answered both passes; listed once
        QCOMPARE(imgr::ImgrMsg::trimmed(devices[0].ip), QStringLiteral("10.77.0.2"));
        QCOMPARE(devices[0].msgType, quint8(0));
    }

    void repliesAreFilteredAndMergedById()
    {
        // Same set as the loopback test, but sent by the simulator: B's reply carries an ip other
        // than its sender's, and A's second reply carries four tuners.
        BoxSim sim({ QStringLiteral("id=A,name=first,type=0"), QStringLiteral("id=B,name=bee,type=2,ip=10.77.0.9"),
                     QStringLiteral("id=A,name=second,type=2,tuners=4"), QStringLiteral("id=C,name=one,type=1"),
                     QStringLiteral("id=D,name=three,type=3"), QStringLiteral("id=E,name=short,len=91"),
                     QStringLiteral("id=F,name=long,len=200") });
        QVERIFY(sim.waitReady());
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(m_id, "Falquin", 500, nullptr, kBroadcast);
        // A and B are kept, with the later A winning; C, D and the 91-byte E are dropped; the
        // 200-byte F is kept.
        QCOMPARE(namesById(devices), (QMap<QString, QString> { { "A", "second" }, { "B", "bee" }, { "F", "long" } }));
        for (const imgr::ImgrMsg &d : devices) {
            if (imgr::ImgrMsg::trimmed(d.deviceId) == QLatin1String("A"))
                QCOMPARE(d.numTuners, quint8(4));
            if (imgr::ImgrMsg::trimmed(d.deviceId) == QLatin1String("B"))
                QCOMPARE(imgr::ImgrMsg::trimmed(d.ip), QStringLiteral("10.77.0.9")); // from the reply, not the sender
        }
    }

    // A zero timeout still pays for both passes (at least 95 ms) and sends both DISCOVERs, but
    // reads no reply.
    void zeroTimeoutSendsBothPassesAndReadsNothing()
    {
        BoxSim sim({});
        QVERIFY(sim.waitReady());
        QElapsedTimer clock;
        clock.start();
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(m_id, "Falquin", 0, nullptr, kBroadcast);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(devices.isEmpty());
        QVERIFY2(elapsed >= 95, QByteArray::number(elapsed));
        QCOMPARE(sim.discovers(2).size(), 2);
    }

    void explicitAddressGoesOnlyToIt()
    {
        // The box reports the same address that is targeted below.
        BoxSim sim({ QStringLiteral("id=X,name=direct,ip=10.77.0.2") });
        QVERIFY(sim.waitReady());
        // The client's route out leads to the box namespace, so the probe finds 10.77.0.1.
        QTest::ignoreMessage(QtInfoMsg, "brpDiscover: DISCOVER on (explicit)  src=10.77.0.1  bcast=10.77.0.2");
        const QList<imgr::ImgrMsg> devices
            = brp::brpDiscover(m_id, "Falquin", 400, nullptr, QHostAddress(QStringLiteral("10.77.0.2")));
        const QList<Discover> seen = sim.discovers(3, 300); // waits for a third that must not come
        // Only two arrive within 300 ms: the explicit target gets one DISCOVER per pass, and
        // nothing is sent to the subnet broadcast.
        QCOMPARE(seen.size(), 2);
        for (const Discover &d : seen) {
            QCOMPARE(d.to, QStringLiteral("10.77.0.2"));
            QCOMPARE(d.src, QStringLiteral("10.77.0.1"));
        }
        // The reply from the targeted box is read just as in a sweep.
        QCOMPARE(namesById(devices), (QMap<QString, QString> { { "X", "direct" } }));
    }
};

QTEST_GUILESS_MAIN(TestSweepVeth)
#include "tst_sweep_veth.moc"
