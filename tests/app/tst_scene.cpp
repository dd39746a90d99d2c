// SPDX-License-Identifier: Apache-2.0
// The real window as the app sets it up: every resource it loads is there, and its texts are in
// the process's locale, German under a German locale, the source English under any other. CTest
// runs it once under each.
#include "KeySender.h"
#include "Logic.h"
#include "Scene.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

class TestScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resources();
    void texts_data();
    void texts();
    void cleanupTestCase();

private:
    QList<QQuickItem *> items() const;
    QString textOf(const QString &objectName) const;

    std::unique_ptr<Logic> m_logic;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestScene::initTestCase()
{
    // A file the scene names but cannot load is a warning; the sweep's own reason is not one here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!brpDiscover: )")));
    scene::setUpApplication();
    // No box: the picker opens at start and sweeps this test's own namespace.
    m_logic = std::make_unique<Logic>(QStringList { QCoreApplication::applicationFilePath() });
    m_engine = scene::load(*m_logic);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QTRY_VERIFY(!textOf(QStringLiteral("emptyText")).isEmpty());
    // A typed name is not an address: the key fails at once, and the toast says why.
    m_logic->keySender().setHost(QStringLiteral("tv.local"));
    m_logic->keySender().sendKey(QStringLiteral("up"));
}

void TestScene::resources()
{
    // Every document the module declares compiles, the lazily loaded ones too.
    QFile qmldir(QStringLiteral(":/Falquin/qmldir"));
    QVERIFY2(qmldir.open(QIODevice::ReadOnly), "the module file is not in the resources");
    static const QRegularExpression type(QStringLiteral(R"(^(?:singleton )?\w+ 1\.0 (\w+\.qml)$)"),
                                         QRegularExpression::MultilineOption);
    int documents = 0;
    for (auto it = type.globalMatch(QString::fromUtf8(qmldir.readAll())); it.hasNext(); ++documents) {
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Falquin/") + it.next().captured(1)));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }
    QVERIFY2(documents > 10, qPrintable(QString::number(documents)));
    // Every image the window shows has loaded.
    for (QQuickItem *item : items()) {
        if (item->inherits("QQuickImage"))
            QVERIFY2(item->property("status").toInt() == 1, qPrintable(item->property("source").toString()));
    }
    // Every glyph the keys draw is in the icon font, and only those: the whole font would cost the
    // start-up a thousand times the work (E88A, "home", is one it leaves out).
    const QRawFont icons(QStringLiteral(":/Falquin/fonts/MaterialSymbolsRounded-Regular.ttf"), 24);
    QVERIFY(icons.isValid());
    QQmlComponent glyphs(m_engine.get());
    glyphs.setData("import Falquin\nimport QtQml\nQtObject { property var g: Glyphs }", QUrl());
    std::unique_ptr<QObject> holder(glyphs.create());
    QVERIFY2(holder, qPrintable(glyphs.errorString()));
    const QObject *table = holder->property("g").value<QObject *>();
    QVERIFY(table);
    for (int i = table->metaObject()->propertyOffset(); i < table->metaObject()->propertyCount(); ++i) {
        const QString glyph = table->metaObject()->property(i).read(table).toString();
        QVERIFY2(glyph.size() == 1 && icons.supportsCharacter(glyph.front()), table->metaObject()->property(i).name());
    }
    QVERIFY(!icons.supportsCharacter(QChar(0xE88A)));
    // The window's icon, once it has drawn itself, for a desktop's docks and switchers.
    QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    QVERIFY(QGuiApplication::windowIcon().availableSizes().value(0).width() >= 64);
}

void TestScene::texts_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("device bar") << "deviceText"
                                << "tv.local"
                                << "tv.local";
    // Only loopback is up in the test's namespace: the picker says at once why it finds nothing.
    QTest::newRow("picker status") << "emptyText"
                                   << "no network to search"
                                   << "kein Netzwerk zum Suchen";
    QTest::newRow("refresh") << "refreshButton"
                             << "Refresh"
                             << "Aktualisieren";
    QTest::newRow("connect") << "connectButton"
                             << "Connect"
                             << "Verbinden";
    QTest::newRow("cancel") << "cancelButton"
                            << "Cancel"
                            << "Abbrechen";
    QTest::newRow("toast") << "toastText"
                           << "'up': invalid IP address 'tv.local'"
                           << "„up“: ungültige IP-Adresse „tv.local“";
}

void TestScene::texts()
{
    QFETCH(QString, objectName);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(textOf(objectName), QLocale().language() == QLocale::German ? german : english);
}

void TestScene::cleanupTestCase()
{
    m_engine.reset();
}

QList<QQuickItem *> TestScene::items() const
{
    // Popups live in the window's overlay, outside the QObject tree of the scene's root.
    QList<QQuickItem *> all { m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                                    : m_window->contentItem() };
    for (qsizetype i = 0; i < all.size(); ++i)
        all.append(all.at(i)->childItems());
    return all;
}

QString TestScene::textOf(const QString &objectName) const
{
    for (const QQuickItem *item : items()) {
        if (item->objectName() == objectName)
            return item->property("text").toString();
    }
    return QString();
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
