// SPDX-License-Identifier: Apache-2.0
// Round trip of one key, sendKey to keyAcknowledged, against the simulator's key
// service on loopback, next to a plain POSIX UDP ping-pong of request-sized
// datagrams measured in the same run. Each side of both measurements runs on a CPU of
// its own, as when the box is another machine: a wake-up on the same CPU is several
// times cheaper, and left to the scheduler the two measurements got different shares
// of it, which swung the ratio between 1.1 and 15. Then how long a flood of datagrams that are
// no answer keeps the sender's event loop busy.
#include "KeyDatagram.h"
#include "KeySender.h"
#include "KeyService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// The first two CPUs this process may use, the app's side and the box's side, read
// before the first pin narrows them. Off Linux the scheduler places the threads.
const std::vector<int> &sideCpus()
{
    static const std::vector<int> cpus = [] {
        std::vector<int> found;
#ifdef __linux__
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE && found.size() < 2; ++cpu) {
                if (CPU_ISSET(cpu, &set))
                    found.push_back(cpu);
            }
        }
#endif
        return found;
    }();
    return cpus;
}

void pinCallingThread(size_t side)
{
    if (sideCpus().size() < 2)
        return;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sideCpus()[side], &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        qFatal("cannot pin a thread to CPU %d", sideCpus()[side]);
#endif
}

struct Stats
{
    double median;
    double p99;
};

Stats summarise(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return { ns[ns.size() / 2] / 1000.0, ns[ns.size() * 99 / 100] / 1000.0 };
}

std::vector<qint64> keyRoundTrips(int count, int warmup)
{
    QThread boxThread;
    auto *box = new KeyService;
    if (!box->listen(QHostAddress::LocalHost, keydatagram::kPort))
        qFatal("cannot listen on the key port: %s", qPrintable(box->errorString()));
    box->moveToThread(&boxThread);
    QObject::connect(&boxThread, &QThread::started, [] { pinCallingThread(1); });
    QObject::connect(&boxThread, &QThread::finished, box, &QObject::deleteLater);
    boxThread.start();

    KeySender sender;
    sender.setHost(QStringLiteral("127.0.0.1"));
    std::vector<qint64> samples;
    samples.reserve(size_t(count));
    QElapsedTimer clock;
    int remaining = warmup + count;
    QObject::connect(&sender, &KeySender::keyFailed,
                     [](const QString &, const QString &reason) { qFatal("key failed: %s", qPrintable(reason)); });
    QObject::connect(&sender, &KeySender::keyAcknowledged, [&] {
        if (remaining-- <= count)
            samples.push_back(clock.nsecsElapsed());
        if (remaining == 0) {
            QCoreApplication::quit();
            return;
        }
        clock.start();
        sender.sendKey(QStringLiteral("up"));
    });
    clock.start();
    sender.sendKey(QStringLiteral("up"));
    QCoreApplication::exec();

    boxThread.quit();
    boxThread.wait();
    return samples;
}

std::vector<qint64> plainRoundTrips(int count, int warmup)
{
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(server, reinterpret_cast<sockaddr *>(&address), length) != 0
        || getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("cannot bind the echo socket");

    const int total = warmup + count;
    std::thread echo([server, total] {
        pinCallingThread(1);
        char buffer[keydatagram::kDatagramSize];
        sockaddr_in from = {};
        for (int i = 0; i < total; ++i) {
            socklen_t fromLength = sizeof from;
            const ssize_t n
                = recvfrom(server, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
            sendto(server, buffer, size_t(n), 0, reinterpret_cast<sockaddr *>(&from), fromLength);
        }
    });

    std::vector<qint64> samples;
    samples.reserve(size_t(count));
    char request[keydatagram::kDatagramSize] = {};
    QElapsedTimer clock;
    for (int i = 0; i < total; ++i) {
        clock.start();
        sendto(client, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&address), sizeof address);
        recv(client, request, sizeof request, 0);
        if (i >= warmup)
            samples.push_back(clock.nsecsElapsed());
    }
    echo.join();
    close(client);
    close(server);
    return samples;
}

// The longest stretch of CPU time the key sender's thread spends between two beats of a 1 ms
// heartbeat while another thread floods its socket with 10 000 datagrams that are no answer:
// time the event loop was busy, not time the scheduler gave to other work.
qint64 floodBusyStretchUs()
{
    QUdpSocket box;
    if (!box.bind(QHostAddress::LocalHost, keydatagram::kPort))
        qFatal("cannot listen on the key port: %s", qPrintable(box.errorString()));
    KeySender sender;
    sender.setHost(QStringLiteral("127.0.0.1"));
    sender.sendKey(QStringLiteral("up"));
    if (!box.waitForReadyRead(2000))
        qFatal("no key came");
    const quint16 target = box.receiveDatagram().senderPort();

    const auto cpuNow = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    };
    qint64 last = cpuNow();
    qint64 worst = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = cpuNow();
        worst = std::max(worst, now - last);
        last = now;
    });
    heartbeat.start();
    std::atomic<bool> done { false };
    std::thread flood([&] {
        pinCallingThread(1);
        QUdpSocket out;
        const QByteArray junk = QByteArray("Trox\x01\x01\x00", 7) + char(200) + QByteArray(320, 'j');
        for (int n = 0; n < 10000; ++n)
            out.writeDatagram(junk, QHostAddress::LocalHost, target);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    flood.join();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return worst;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    pinCallingThread(0);
    const int count = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // Alternating rounds, so both sides see the same machine state (clock, idle states).
    const int rounds = 5;
    const int warmup = 200;

    std::vector<qint64> plainSamples, keySamples;
    for (int round = 0; round < rounds; ++round) {
        const std::vector<qint64> plain = plainRoundTrips(count / rounds, warmup);
        const std::vector<qint64> keys = keyRoundTrips(count / rounds, warmup);
        plainSamples.insert(plainSamples.end(), plain.begin(), plain.end());
        keySamples.insert(keySamples.end(), keys.begin(), keys.end());
    }
    const Stats plain = summarise(plainSamples);
    const Stats keys = summarise(keySamples);
    std::printf("%d round trips each on loopback, in %d alternating rounds (microseconds)\n", count, rounds);
    if (sideCpus().size() < 2)
        std::printf("  sides not pinned to CPUs of their own: the ratio depends on where they ran\n");
    std::printf("  plain UDP ping-pong, 328 bytes:   median %8.1f   p99 %8.1f\n", plain.median, plain.p99);
    std::printf("  sendKey -> keyAcknowledged:       median %8.1f   p99 %8.1f\n", keys.median, keys.p99);
    std::printf("  ratio (key / plain):              median %8.2f   p99 %8.2f\n", keys.median / plain.median,
                keys.p99 / plain.p99);
    std::printf("  longest busy stretch of the loop during a 10000-datagram flood: %lld us (goal < 8000)\n",
                static_cast<long long>(floodBusyStretchUs()));
    // Given a bound (the perf test's), a median ratio past it fails the run.
    const double maxRatio = argc > 2 ? atof(argv[2]) : 0;
    if (maxRatio > 0 && keys.median / plain.median > maxRatio) {
        std::printf("  median ratio past %.2f\n", maxRatio);
        return 1;
    }
    return 0;
}
