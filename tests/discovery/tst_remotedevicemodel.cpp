// SPDX-License-Identifier: Apache-2.0
// The device list model: sort order, roles and their types, edges.
#include "DiscoveryService.h"
#include "RemoteDeviceModel.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {

imgr::ImgrMsg box(const QByteArray &name, const QByteArray &id)
{
    imgr::ImgrMsg msg;
    msg.msgType = 2;
    msg.name = name;
    msg.deviceId = id;
    return msg;
}

// What a sweep hands over: raw 16-byte fields, as unpack leaves them.
imgr::ImgrMsg received(const imgr::ImgrMsg &msg)
{
    imgr::ImgrMsg out;
    // Round-trips the message through pack and unpack, so every test sees fields in the form a
    // sweep delivers them; qFatal ends the whole run, since no later check means anything without
    // it.
    if (!imgr::ImgrMsg::unpack(msg.pack(), out))
        qFatal("unpack failed");
    return out;
}

// "name/id" or "name/id/ip", as a sweep hands a reply over.
brp::Reply reply(const QString &row)
{
    const QStringList fields = row.split(QLatin1Char('/'));
    imgr::ImgrMsg msg = box(fields.value(0).toLatin1(), fields.value(1).toLatin1());
    msg.ip = fields.value(2, QStringLiteral("10.0.0.1")).toLatin1();
    return { received(msg), QHostAddress(QString::fromLatin1(msg.ip)) };
}

// Reads one role from every row as a string, in row order, so comparing the list checks sort order
// as well as content.
QStringList rows(const RemoteDeviceModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), role).toString();
    return out;
}

} // namespace

class TestRemoteDeviceModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Collation follows the default locale; the C locale of a bare CI machine would compare code units.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Fails at once if locale collation is missing: in code-unit order "Beta" (0x42) would
        // come before "alpha" (0x61), and the sort checks below would fail for the wrong reason.
        QVERIFY2(QString::localeAwareCompare(QStringLiteral("alpha"), QStringLiteral("Beta")) < 0,
                 "no locale collation available");
    }

    void sortOrder()
    {
        RemoteDeviceModel model;
        QSignalSpy counts(&model, &RemoteDeviceModel::countChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Expected order: empty names first, then names compared case-insensitively, with equal
        // names ordered by raw id. The ids B1 and a1 under "Case" come out B1 first, which is
        // code-unit order (0x42 before 0x61) rather than collation.
        model.setDevices({ received(box("Beta", "b0")), received(box("alpha", "a9")), received(box("Same", "b2")),
                           received(box("Same", "a1")), received(box("Case", "a1")), received(box("Case", "B1")),
                           received(box("", "z")), received(box("", "m")) });
        QCOMPARE(rows(model, RemoteDeviceModel::NameRole),
                 QStringList({ "", "", "alpha", "Beta", "Case", "Case", "Same", "Same" }));
        QCOMPARE(rows(model, RemoteDeviceModel::DeviceIdRawRole),
                 QStringList({ "m", "z", "a9", "b0", "B1", "a1", "a1", "b2" }));
        QCOMPARE(model.count(), 8);
        // A single setDevices call changes the count once, so exactly one countChanged is
        // expected.
        QCOMPARE(counts.size(), 1);
        QCOMPARE(resets.size(), 1);
    }

    void namesCollatingEqualStillSortConsistently()
    {
        // A control byte is ignorable to the collator, so "Box" and "Box\x01" collate equal while
        // differing; the rows must still come out grouped and in id order (and std::sort must not be
        // handed an inconsistent comparison).
        QList<imgr::ImgrMsg> devices;
        // Since 37 and 40 share no factor, (i*37)%40 visits 0..39 once each. The ids 1000..1039
        // therefore each appear once but shuffled (i=1 gives 1037, i=2 gives 1034), and odd i get
        // the control-byte name.
        for (int i = 0; i < 40; ++i)
            devices << received(
                box(i % 2 ? QByteArray("Box\x01") : QByteArray("Box"), QByteArray::number(1000 + (i * 37) % 40)));
        RemoteDeviceModel model;
        model.setDevices(devices);
        QCOMPARE(model.rowCount(), 40);
        const QStringList names = rows(model, RemoteDeviceModel::NameRole);
        const QStringList ids = rows(model, RemoteDeviceModel::DeviceIdRawRole);
        for (int row = 1; row < 40; ++row) {
            // All ids have four digits, so string order equals numeric order; within a run of
            // equal names each id must be strictly larger than the one before.
            if (names[row] == names[row - 1])
                QVERIFY2(ids[row - 1] < ids[row], qPrintable(ids[row - 1] + " " + ids[row]));
        }
        QCOMPARE(names.count(QStringLiteral("Box")), 20);
        // The first "Box\x01" at row 20 means all twenty "Box" rows come first, so the two
        // collation-equal names are never interleaved.
        QCOMPARE(names.indexOf(QString::fromLatin1("Box\x01")), 20); // one group after the other
    }

    void rolesAndTypes()
    {
        // numTuners 255 checks the top byte value is passed through unchanged. shareFlags 0x83
        // sets a further bit beside the low two, and subscription 2 checks that any nonzero value
        // reads as true.
        imgr::ImgrMsg msg = box("Lounge", "0123456789abcdef");
        msg.ip = "192.168.1.40";
        msg.deviceModel = "OTX-4";
        msg.numTuners = 255;
        msg.shareFlags = 0x03 | 0x80;
        msg.subscription = 2;
        // A 12-character id is shorter than the field, so unpack leaves fill bytes after it, which
        // the raw-id role must cut off.
        imgr::ImgrMsg other = box("Study", "726d74636c69");
        other.shareFlags = 0x02;
        RemoteDeviceModel model;
        model.setDevices({ received(msg), received(other) });

        const QModelIndex first = model.index(0);
        const QHash<int, QByteArray> names = model.roleNames();
        // Nine role names, one per entry of expected below.
        QCOMPARE(names.size(), 9);
        const QList<QPair<QByteArray, QVariant>> expected = {
            { "name", QStringLiteral("Lounge") },
            { "deviceId", QStringLiteral("0123-4567-89ab") },
            { "deviceIdRaw", QStringLiteral("0123456789abcdef") },
            { "ip", QStringLiteral("192.168.1.40") },
            { "deviceModel", QStringLiteral("OTX-4") },
            { "numTuners", 255 },
            { "hasLibrary", true },
            { "hasTuner", true },
            { "subscription", true },
        };
        const QVariantMap map = model.deviceAt(0);
        QCOMPARE(map.size(), 9);
        for (int i = 0; i < expected.size(); ++i) {
            // The roles are taken as consecutive numbers from Qt::UserRole + 1, so the order of
            // expected is itself part of what is checked.
            const int role = Qt::UserRole + 1 + i;
            QCOMPARE(names.value(role), expected[i].first);
            const QVariant value = model.data(first, role);
            // The type is compared first because a QVariant holding an int can compare equal to
            // one holding a bool or a string, which would hide a role of the wrong type.
            QCOMPARE(value.metaType(), expected[i].second.metaType());
            QCOMPARE(value, expected[i].second);
            QCOMPARE(map.value(QString::fromLatin1(expected[i].first)), expected[i].second);
        }

        const QVariantMap second = model.deviceAt(1);
        // With shareFlags 0x02 alone, hasTuner is true and hasLibrary false, so the two flags
        // depend on different bits. An unset subscription and numTuners read as false and 0.
        QCOMPARE(second.value("hasLibrary"), QVariant(false));
        QCOMPARE(second.value("hasTuner"), QVariant(true));
        QCOMPARE(second.value("subscription"), QVariant(false));
        QCOMPARE(second.value("numTuners"), QVariant(0));
        QCOMPARE(second.value("deviceIdRaw"), QVariant(QStringLiteral("726d74636c69"))); // stops at the NUL fill
        QCOMPARE(second.value("deviceId"), QVariant(QStringLiteral("726d-7463-6c69")));
    }

    void outOfRangeGivesNothing()
    {
        RemoteDeviceModel model;
        QVERIFY(model.deviceAt(0).isEmpty());
        model.setDevices({ received(box("One", "1")) });
        // The nine roles run from UserRole + 1 to UserRole + 9; DisplayRole, UserRole itself and
        // UserRole + 10 all fall outside and must give an invalid QVariant.
        for (int role : { int(Qt::DisplayRole), int(Qt::UserRole), int(Qt::UserRole) + 10 })
            QVERIFY2(!model.data(model.index(0), role).isValid(), qPrintable(QString::number(role)));
        // -1 and count() are the indices just outside the rows on either side.
        QVERIFY(model.deviceAt(-1).isEmpty());
        QVERIFY(model.deviceAt(model.count()).isEmpty());
    }

    void setIsNeverAReset()
    {
        RemoteDeviceModel model;
        QSignalSpy counts(&model, &RemoteDeviceModel::countChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        const QList<imgr::ImgrMsg> list = { received(box("One", "1")), received(box("Two", "2")) };
        model.setDevices(list);
        model.setDevices(list);
        // countChanged comes from each setDevices call, even the second, which leaves the count at
        // 2; neither call resets the model.
        QCOMPARE(counts.size(), 2);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.count(), 2);
        // An empty list removes every row and still signals the count.
        model.setDevices({});
        QCOMPARE(counts.size(), 3);
        QCOMPARE(model.count(), 0);
    }

    // Replies as a running sweep hands them over, batch by batch, then the sweep's whole list.
    void incrementalRows_data()
    {
        QTest::addColumn<QList<QStringList>>("batches");
        QTest::addColumn<QStringList>("shown"); // "name/ip" per row after the batches
        QTest::addColumn<QStringList>("final"); // the sweep's list; empty: the batches' boxes
        QTest::addColumn<QStringList>("settled"); // rows after it
        QTest::addColumn<int>("rowSignals"); // inserts, removes, moves and changes the final list causes

        // Boxes arrive out of order across three batches but are inserted straight into their
        // sorted places, and the final list adds nothing further.
        QTest::newRow("sorted insertion")
            << QList<QStringList> { { "Gamma/g", "alpha/a" }, { "Beta/b" }, { "Delta/d", "Zeta/z" } }
            << QStringList { "alpha/10.0.0.1", "Beta/10.0.0.1", "Delta/10.0.0.1", "Gamma/10.0.0.1", "Zeta/10.0.0.1" }
            << QStringList() << QStringList() << 0;
        // A later reply for id d replaces the row's IP instead of adding a row, and a repeat of
        // the same reply changes nothing.
        QTest::newRow("a replacing reply")
            << QList<QStringList> { { "Den/d/10.0.0.1", "Attic/a" }, { "Den/d/10.0.0.7" }, { "Den/d/10.0.0.7" } }
            << QStringList { "Attic/10.0.0.1", "Den/10.0.0.7" } << QStringList() << QStringList() << 0;
        // Renaming id 1 from A to Z moves that row from first place to last.
        QTest::newRow("a renamed box moves")
            << QList<QStringList> { { "A/1", "B/2", "C/3" }, { "Z/1" } }
            << QStringList { "B/10.0.0.1", "C/10.0.0.1", "Z/10.0.0.1" } << QStringList() << QStringList() << 0;
        QTest::newRow("a late box") << QList<QStringList> { { "Den/d" }, {}, { "Attic/a" } }
                                    << QStringList { "Attic/10.0.0.1", "Den/10.0.0.1" } << QStringList()
                                    << QStringList() << 0;
        QTest::newRow("the list settles what was missed")
            << QList<QStringList> { { "Old/o", "Den/d/10.0.0.1" } } << QStringList { "Den/10.0.0.1", "Old/10.0.0.1" }
            << QStringList { "New/n", "Den/d/10.0.0.2" } << QStringList { "Den/10.0.0.2", "New/10.0.0.1" } << 3;
    }

    void incrementalRows()
    {
        QFETCH(QList<QStringList>, batches);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, final);
        QFETCH(QStringList, settled);
        QFETCH(int, rowSignals);

        RemoteDeviceModel model;
        // The tester checks the model's consistency rules on every signal it emits and reports any
        // breach as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QMap<QString, imgr::ImgrMsg> lastById;
        QPersistentModelIndex firstShown;
        for (const QStringList &batch : std::as_const(batches)) {
            QList<brp::Reply> replies;
            for (const QString &row : batch) {
                replies << reply(row);
                // Keyed by the id field, so a later reply for the same id overwrites the earlier
                // one, much as the model does; this map becomes the final list when the final
                // column is empty.
                lastById.insert(row.section(QLatin1Char('/'), 1, 1), replies.last().msg);
            }
            model.addReplies(replies);
            // Taken after the first batch that shows a row; a persistent index follows its row
            // through moves, which the last check relies on.
            if (!firstShown.isValid() && model.count() > 0)
                firstShown = model.index(0);
        }
        const QString firstId = firstShown.data(RemoteDeviceModel::DeviceIdRawRole).toString();
        auto nameAndIp = [&] {
            QStringList out;
            for (int row = 0; row < model.count(); ++row)
                out << model.data(model.index(row), RemoteDeviceModel::NameRole).toString() + QLatin1Char('/')
                        + model.data(model.index(row), RemoteDeviceModel::IpRole).toString();
            return out;
        };
        QCOMPARE(nameAndIp(), shown);
        QCOMPARE(resets.size(), 0);

        // values() comes out in id order, not name order, so setDevices has to do its own sorting.
        QList<imgr::ImgrMsg> list = lastById.values();
        if (!final.isEmpty()) {
            list.clear();
            for (const QString &row : final)
                list << reply(row).msg;
        }
        // The spies are made only now, so they count only what setDevices causes, not the batches.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setDevices(list);
        QCOMPARE(nameAndIp(), final.isEmpty() ? shown : settled);
        QCOMPARE(resets.size(), 0);
        QVERIFY2(inserted.size() + removed.size() + moved.size() + changed.size() == rowSignals,
                 qPrintable(QStringLiteral("%1 inserted, %2 removed, %3 moved, %4 changed")
                                .arg(inserted.size())
                                .arg(removed.size())
                                .arg(moved.size())
                                .arg(changed.size())));
        // The row first shown still stands for the same box, wherever the others went.
        if (firstShown.isValid())
            QCOMPARE(firstShown.data(RemoteDeviceModel::DeviceIdRawRole).toString(), firstId);
    }

    void rowsStopAtTheLimitUntilTheList()
    {
        RemoteDeviceModel model;
        QList<brp::Reply> flood;
        // Ids are padded to five digits (f00000, f00001, ...). kMaxDevices + 10 replies arrive in
        // one batch, and the ten beyond the limit must not become rows.
        for (int i = 0; i < brp::kMaxDevices + 10; ++i)
            flood << reply(QStringLiteral("Fake/f%1").arg(i, 5, 10, QLatin1Char('0')));
        model.addReplies(flood);
        QCOMPARE(model.count(), brp::kMaxDevices);
    }

    // The method order the scene and other callers may rely on; added members come after.
    void publishedOrder_data()
    {
        QTest::addColumn<const QMetaObject *>("mo");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("model") << &RemoteDeviceModel::staticMetaObject
                               << QStringList { "countChanged()", "setDevices(QList<imgr::ImgrMsg>)", "deviceAt(int)" }
                               << QStringList { "count" };
        QTest::newRow("service") << &DiscoveryService::staticMetaObject
                                 << QStringList { "scanningChanged()", "finished(QList<imgr::ImgrMsg>)",
                                                  "onWatcherFinished()", "refresh()" }
                                 << QStringList { "scanning", "problem" };
    }

    void publishedOrder()
    {
        QFETCH(const QMetaObject *, mo);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, properties);
        QStringList got;
        // Starting at methodOffset skips inherited methods, so only the class's own methods are
        // listed, in moc's order.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            got << QString::fromLatin1(mo->method(i).methodSignature());
        // Only the leading methods are compared, so members added after them pass, while
        // properties must match exactly.
        QCOMPARE(got.mid(0, methods.size()), methods);
        QStringList props;
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
            props << QString::fromLatin1(mo->property(i).name());
        QCOMPARE(props, properties);
    }

    void formatId()
    {
        QCOMPARE(RemoteDeviceModel::formatId(QString()), QString());
        // Eleven characters, one short of twelve, come back unchanged.
        QCOMPARE(RemoteDeviceModel::formatId(QStringLiteral("0123456789a")), QStringLiteral("0123456789a"));
        QCOMPARE(RemoteDeviceModel::formatId(QStringLiteral("726d74636c69")), QStringLiteral("726d-7463-6c69"));
        // Sixteen characters keep only the first twelve, grouped in fours.
        QCOMPARE(RemoteDeviceModel::formatId(QStringLiteral("ABCDEFGHIJKLMNOP")), QStringLiteral("ABCD-EFGH-IJKL"));
    }
};

// The tests need no window system: QTEST_GUILESS_MAIN uses a core application.
QTEST_GUILESS_MAIN(TestRemoteDeviceModel)
#include "tst_remotedevicemodel.moc"
