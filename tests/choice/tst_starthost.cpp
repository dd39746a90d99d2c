// SPDX-License-Identifier: Apache-2.0
#include "HostAddress.h"
#include "Identity.h"
#include "KeySender.h"
#include "Logic.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Checks which host the logic objects start with, and what they leave in the store, for each mix
// of stored address and command-line arguments.
class TestStartHost : public QObject
{
    Q_OBJECT

private slots:
    // Applies the test identity, then checks that the settings file lives under the test's
    // XDG_CONFIG_HOME, so the store that each row clears is never a real one.
    void initTestCase();
    void precedence_data();
    void precedence();
};

void TestStartHost::initTestCase()
{
    identity::apply();
    QVERIFY(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + '/'));
}

void TestStartHost::precedence_data()
{
    // An empty storedIp means the row writes no keys at all. startHost is the KeySender's host
    // after start-up; ipAfter and nameAfter are read back from Settings, and expectedWarnings
    // lists each warning text exactly.
    QTest::addColumn<QString>("storedIp"); // empty: key missing
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("startHost");
    QTest::addColumn<QString>("ipAfter");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QStringList>("expectedWarnings");

    const QString s = QStringLiteral("10.0.0.5");
    // Argument warnings quote the text first and then give the reason.
    const QString badArg = QStringLiteral("Ignoring device argument \"%1\": %2");
    // Text that is no address at all gets no reason of the rule's, which says why an address is no box's.
    const QString notNumeric = QStringLiteral("not an IP address");
    QTest::newRow("nothing, empty store") << "" << QStringList() << ""
                                          << ""
                                          << "" << QStringList();
    // With no arguments, the stored address is resumed together with its name.
    QTest::newRow("nothing, stored") << s << QStringList() << s << s << "Den" << QStringList();
    QTest::newRow("--host same as stored") << s << QStringList { "--host", s } << s << s << "Den" << QStringList();
    // A new address on the command line replaces the stored one and clears the name. The last
    // compare in precedence() then expects the id cleared too.
    QTest::newRow("--host=new") << s << QStringList { "--host=10.0.0.9" } << "10.0.0.9"
                                << "10.0.0.9"
                                << "" << QStringList();
    QTest::newRow("--host ipv6") << s << QStringList { "--host", "fe80::1" } << "fe80::1"
                                 << "fe80::1"
                                 << "" << QStringList();
    // When --host is given, it decides; the positional address is ignored.
    QTest::newRow("--host wins over positional") << s << QStringList { "--host", "10.0.0.9", "10.0.0.7" } << "10.0.0.9"
                                                 << "10.0.0.9"
                                                 << "" << QStringList();
    QTest::newRow("--host not an address") << s << QStringList { "--host", "tv.local" } << s << s << "Den"
                                           << QStringList { badArg.arg("tv.local", notNumeric) };
    // A numeric-looking text that is no whole address gets the same words as a name would.
    const QString notWhole = notNumeric;
    // A refused --host does not fall back to the positional address, even a good one: the stored
    // address stays.
    QTest::newRow("bad --host, positional not consulted")
        << s << QStringList { "--host", "999.1.1.1", "10.0.0.7" } << s << s << "Den"
        << QStringList { badArg.arg("999.1.1.1", notWhole) };
    // What QHostAddress alone would take for another host ("10.77.2" is 10.77.0.2, "010" is 8),
    // or for every host of a network: each warned with the rule's reason.
    for (const char *refused :
         { "10.77.0", "10.77.2", "10.77.0.010", "010.0.0.5", "0.0.0.0", "255.255.255.255", "224.0.0.1", "ff02::1",
           " 10.0.0.9", "10.0.0.9 ", "::ffff:10.77.0", "127.255.255.255", "fe80::1%\x1b[2J" }) {
        // The expected reason is whatever hostaddress::refusal gives against this machine's
        // interfaces for texts that isAddressText accepts, and notNumeric otherwise. The quote has
        // ESC replaced by '?'.
        const QString reason = hostaddress::isAddressText(QLatin1String(refused))
            ? hostaddress::refusal(QLatin1String(refused), network::localInterfaces())
            : notNumeric;
        QTest::addRow("--host %s", refused)
            << s << QStringList { "--host", refused } << s << s << "Den"
            << QStringList { badArg.arg(QString::fromLatin1(refused).replace(u'\x1b', u'?'), reason) };
    }
    // Quoted as the command-line tool prints: control characters as '?', cut after 64 characters.
    const QString longArg = QStringLiteral("10.0.0.") + QString(200000, u'9');
    // The quote keeps 64 characters and then ends with an ellipsis (U+2026).
    QTest::newRow("--host of 200 000 characters")
        << s << QStringList { "--host", longArg } << s << s << "Den"
        << QStringList { badArg.arg(longArg.left(64) + QChar(0x2026), notWhole) };
    // A positional address gets the same check as --host.
    QTest::newRow("positional short form")
        << s << QStringList { "10.77.2" } << s << s << "Den" << QStringList { badArg.arg("10.77.2", notWhole) };
    // A scoped IPv6 address is taken as given, scope included.
    QTest::newRow("--host ipv6 with scope") << s << QStringList { "--host", "fe80::1%lo" } << "fe80::1%lo"
                                            << "fe80::1%lo"
                                            << "" << QStringList();

    // A store written before the rule: no box (the picker opens), one warning, store untouched.
    const QString badStore = QStringLiteral("Ignoring stored device address \"%1\": %2");
    // Stored values are warned with the rule's own wording, not the command line's.
    const QString shortForm = QStringLiteral("Not a whole IPv4 address: four numbers 0–255 are needed");
    // A refused stored value gives no start host, but the store keeps the value and its name.
    QTest::newRow("stored short form") << "10.77.0" << QStringList() << ""
                                       << "10.77.0"
                                       << "Den" << QStringList { badStore.arg("10.77.0", shortForm) };
    QTest::newRow("stored octal number") << "10.77.0.010" << QStringList() << ""
                                         << "10.77.0.010"
                                         << "Den"
                                         << QStringList { badStore.arg("10.77.0.010",
                                                                       "Leading zeros are not allowed") };
    QTest::newRow("stored broadcast") << "255.255.255.255" << QStringList() << ""
                                      << "255.255.255.255"
                                      << "Den"
                                      << QStringList { badStore.arg("255.255.255.255",
                                                                    "A broadcast address reaches every box") };
    QTest::newRow("stored with a space") << "10.0.0.5 " << QStringList() << ""
                                         << "10.0.0.5 "
                                         << "Den"
                                         << QStringList { badStore.arg("10.0.0.5 ",
                                                                       "Spaces around an address are not allowed") };
    QTest::newRow("stored host name") << "tv.local" << QStringList() << ""
                                      << "tv.local"
                                      << "Den" << QStringList { badStore.arg("tv.local", "Not a numeric IP address") };
    // Only this machine's networks make it their broadcast: it is resumed, and its first key says why.
    QTest::newRow("stored, now a network's broadcast") << "127.255.255.255" << QStringList() << "127.255.255.255"
                                                       << "127.255.255.255"
                                                       << "Den" << QStringList();
    // The NUL inside the stored value is quoted as '?'.
    QTest::newRow("stored with a NUL") << QStringLiteral("10.77.0.2\u0000x") << QStringList() << ""
                                       << QStringLiteral("10.77.0.2\u0000x") << "Den"
                                       << QStringList { badStore.arg("10.77.0.2?x", "Not a numeric IP address") };
    // A good --host replaces a refused stored value and clears the name.
    QTest::newRow("stored short form, --host replaces it")
        << "10.77.0" << QStringList { "--host", "10.0.0.9" } << "10.0.0.9"
        << "10.0.0.9"
        << "" << QStringList();
    // Both values are refused, so both are warned and there is no host; the store is left as it
    // was.
    QTest::newRow("stored short form, bad --host")
        << "10.77.0" << QStringList { "--host", "10.77.2" } << ""
        << "10.77.0"
        << "Den" << QStringList { badArg.arg("10.77.2", notWhole), badStore.arg("10.77.0", shortForm) };
    QTest::newRow("stored ipv6 with scope") << "fe80::1%lo" << QStringList() << "fe80::1%lo"
                                            << "fe80::1%lo"
                                            << "Den" << QStringList();

    QTest::newRow("positional") << s << QStringList { "10.0.0.7" } << "10.0.0.7"
                                << "10.0.0.7"
                                << "" << QStringList();
    // Only the first positional address is used.
    QTest::newRow("first positional only") << "" << QStringList { "10.0.0.7", "10.0.0.8" } << "10.0.0.7"
                                           << "10.0.0.7"
                                           << "" << QStringList();
    QTest::newRow("positional not an address")
        << s << QStringList { "box" } << s << s << "Den" << QStringList { badArg.arg("box", notNumeric) };
    // An empty --host= counts as no --host, so the positional address is used.
    QTest::newRow("empty --host, positional") << s << QStringList { "--host=", "10.0.0.7" } << "10.0.0.7"
                                              << "10.0.0.7"
                                              << "" << QStringList();
    // An unknown option is warned about, but parsing goes on and the --host after it still counts.
    QTest::newRow("unknown option, then normal start")
        << s << QStringList { "--bogus", "--host", "10.0.0.9" } << "10.0.0.9"
        << "10.0.0.9"
        << "" << QStringList { "Unknown option 'bogus'." };
    QTest::newRow("help is not an option")
        << s << QStringList { "--help" } << s << s << "Den" << QStringList { "Unknown option 'help'." };
    QTest::newRow("--host without value")
        << s << QStringList { "--host" } << s << s << "Den" << QStringList { "Missing value after '--host'." };
}

// Each row starts from an empty store. The address, name and id are written only when the row
// gives an address.
void TestStartHost::precedence()
{
    QFETCH(QString, storedIp);
    QFETCH(QStringList, args);
    QFETCH(QStringList, expectedWarnings);
    QSettings().clear();
    if (!storedIp.isEmpty()) {
        QSettings().setValue("lastDeviceIp", storedIp);
        QSettings().setValue("lastDeviceName", "Den");
        QSettings().setValue("lastDeviceId", "0e0b0c5151a2");
    }

    // Each expected warning is consumed; after that, failOnWarning turns any other warning into a
    // failure.
    for (const QString &warning : expectedWarnings)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // The whole start-up of the logic objects, as falquin and its tools run it.
    const Logic logic(QStringList { "falquin" } + args);
    const Settings &settings = logic.settings();
    const QString start = logic.keySender().host();

    QTEST(start, "startHost");
    QTEST(settings.lastDeviceIp(), "ipAfter");
    QTEST(settings.lastDeviceName(), "nameAfter");
    // The name as stored after the command line had its say; none without a box.
    QCOMPARE(logic.keySender().deviceName(), start.isEmpty() ? QString() : settings.lastDeviceName());
    // The discovery id goes with the name: a new address given here is not the listed box.
    QCOMPARE(settings.lastDeviceId(), settings.lastDeviceName() == QLatin1String("Den") ? "0e0b0c5151a2" : "");
    // For a start host the rule refuses here, such as loopback's broadcast, a key is expected to
    // fail at once with that reason as the signal's second argument. The compare follows the send
    // with no wait.
    const QString local = hostaddress::refusal(start, network::localInterfaces());
    if (!start.isEmpty() && !local.isEmpty()) {
        QSignalSpy failed(&logic.keySender(), &KeySender::keyFailed);
        logic.keySender().sendKey(QStringLiteral("up"));
        QCOMPARE(failed.value(0).value(1).toString(), local);
    }
    // With nothing stored and no host, start-up must not have written a single key.
    if (storedIp.isEmpty() && start.isEmpty())
        QCOMPARE(QSettings().allKeys(), QStringList());
}

QTEST_GUILESS_MAIN(TestStartHost)
#include "tst_starthost.moc"
