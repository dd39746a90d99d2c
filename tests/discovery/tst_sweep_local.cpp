// SPDX-License-Identifier: Apache-2.0
// The sweep in a namespace with only loopback: no eligible interface, so replies are injected on
// 127.0.0.1 while it listens. Runs only inside its own network namespace.
#include "BrpDiscover.h"
#include "SweepHelpers.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

using namespace sweeptest;

namespace {
// The 16-byte id every sweep here sends; the explicit length keeps the trailing NUL bytes in the
// array.
const QByteArray kId("726d74636c69\0\0\0\0", 16);
// Passed as the target in every case but the explicit one; with only loopback up, no interface
// supplies a broadcast address for it.
const QHostAddress kBroadcast(QHostAddress::Broadcast);
} // namespace

class TestSweepLocal : public QObject
{
    Q_OBJECT

private slots:
    void noInterfaceWarnsListensAndFilters()
    {
        // F, stretched past the usual reply size, is still kept, while E, cut to 91 bytes, is
        // dropped: short replies are refused but long ones are not.
        QByteArray longReply = reply("F", "long", 2);
        longReply.append(108, 'z'); // 200 bytes
        QByteArray badMagic = reply("G", "magic");
        // One of the leading bytes is changed on an otherwise valid reply, so that byte alone is
        // why it must be dropped.
        badMagic[3] = 'A';
        std::thread injector([&] {
            // Datagrams sent before brpDiscover binds would be lost; if the port never shows up,
            // nothing is sent and the comparison below fails.
            if (!waitForDiscoveryPort())
                return;
            // Order matters: the later reply for A replaces the earlier one. C, D, E and the
            // altered reply are dropped, and the two ids that start with NUL both trim to "" and
            // merge, with the later one (noid2) kept.
            inject({ reply("A", "first", 0), reply("B", "bee", 2), reply("A", "second", 2), reply("C", "one", 1),
                     reply("D", "discover", 3), reply("E", "short").left(91), longReply, badMagic,
                     reply(QByteArray("\0x", 2), "noid1"), reply(QByteArray("\0y", 2), "noid2") });
        });
        QTest::ignoreMessage(QtWarningMsg, "brpDiscover: no eligible IPv4 interface to broadcast on");
        QElapsedTimer clock;
        clock.start();
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(kId, "Falquin", 400, nullptr, kBroadcast);
        const qint64 elapsed = clock.elapsed();
        injector.join();

        // Listening runs its full 400 ms after the passes, so returning once the injected replies
        // stop would fail this bound.
        QVERIFY2(elapsed >= 470, QByteArray::number(elapsed)); // both passes, then the whole 400 ms
        const QMap<QString, QString> expected { { "A", "second" }, { "B", "bee" }, { "F", "long" }, { "", "noid2" } };
        // namesById keeps one name per id, so only the size check proves each id is listed once.
        QCOMPARE(namesById(devices), expected);
        QCOMPARE(devices.size(), 4);
    }

    void stopDuringListening()
    {
        std::atomic<bool> stop(false);
        QElapsedTimer raisedAt;
        // After one reply, the thread waits 400 ms into the 10 s listen and then raises stop.
        std::thread injector([&] {
            if (!waitForDiscoveryPort())
                return;
            inject({ reply("A", "early") });
            QThread::msleep(400);
            // Started just before the store, so the measured time can only overstate how long
            // brpDiscover took to notice the stop.
            raisedAt.start();
            stop.store(true);
        });
        QTest::ignoreMessage(QtWarningMsg, "brpDiscover: no eligible IPv4 interface to broadcast on");
        QElapsedTimer clock;
        clock.start();
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(kId, "Falquin", 10000, &stop, kBroadcast);
        // An invalid timer means stop was never raised; -1 then fails the bound below.
        const qint64 afterStop = raisedAt.isValid() ? raisedAt.elapsed() : -1;
        injector.join();

        QVERIFY2(afterStop >= 0 && afterStop <= kStopBoundMs, QByteArray::number(afterStop));
        // The reply that came before the stop is still returned.
        QCOMPARE(namesById(devices), (QMap<QString, QString> { { "A", "early" } }));
    }

    void stopAlreadyRaisedSendsAndReturns()
    {
        // Raised before the call: both DISCOVER passes still go out (at least 95 ms), but no
        // listening follows.
        std::atomic<bool> stop(true);
        QTest::ignoreMessage(QtWarningMsg, "brpDiscover: no eligible IPv4 interface to broadcast on");
        QElapsedTimer clock;
        clock.start();
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(kId, "Falquin", 5000, &stop, kBroadcast);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(devices.isEmpty());
        QVERIFY2(elapsed >= 95 && elapsed < 2500, QByteArray::number(elapsed)); // both passes, not the 5 s
    }

    void bindFailureReturnsAtOnce()
    {
        // Holding the discovery port without sharing makes brpDiscover's own bind fail.
        QUdpSocket holder;
        holder.setProxy(QNetworkProxy::NoProxy);
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, brp::kDiscoveryPort, QAbstractSocket::DontShareAddress));
        // Any warning fails the test and none is ignored, so the bind failure must end the call
        // before the no-interface warning can be logged.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QElapsedTimer clock;
        clock.start();
        const QList<imgr::ImgrMsg> devices = brp::brpDiscover(kId, "Falquin", 5000, nullptr, kBroadcast);
        QVERIFY(devices.isEmpty());
        QVERIFY2(clock.elapsed() < 2500, QByteArray::number(clock.elapsed())); // not the 5 s it would listen
    }

    void explicitAddressGoesOnlyThere()
    {
        // A listener on a loopback address of its own gets what is sent to it; with no route out of
        // the namespace the source probe fails and the request says 0.0.0.0.
        QUdpSocket box;
        box.setProxy(QNetworkProxy::NoProxy);
        // Shared binding, so brpDiscover's own socket on the same port can still bind; an
        // exclusive binding makes it fail, as in bindFailureReturnsAtOnce.
        QVERIFY(box.bind(QHostAddress(QStringLiteral("127.0.0.5")), brp::kDiscoveryPort,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        QTest::ignoreMessage(QtInfoMsg, "brpDiscover: DISCOVER on (explicit)  src=0.0.0.0  bcast=127.0.0.5");
        const QList<imgr::ImgrMsg> devices
            = brp::brpDiscover(kId, "Falquin", 0, nullptr, QHostAddress(QStringLiteral("127.0.0.5")));
        QVERIFY(devices.isEmpty());

        const QByteArray expected = imgr::makeDiscover(kId, "Falquin", QStringLiteral("0.0.0.0")).pack();
        int received = 0;
        // The datagrams are already queued on the socket, so they can be read without running an
        // event loop.
        while (box.hasPendingDatagrams()) {
            QByteArray datagram(box.pendingDatagramSize(), '\0');
            box.readDatagram(datagram.data(), datagram.size());
            QCOMPARE(datagram.toHex(' '), expected.toHex(' '));
            ++received;
        }
        // One datagram per pass, and no other send reached this address.
        QCOMPARE(received, 2);
    }
};

QTEST_GUILESS_MAIN(TestSweepLocal)
#include "tst_sweep_local.moc"
