// No box shows under the busy cursor: the prompts in use lift it while one is open.
#include "platform/busycursor.h"
#include "support/scriptedprompts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <functional>
#include <optional>

namespace {

bool waitCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Prompts that run a step of the test while the box is open.
class PromptsDuringBox final : public Prompts
{
public:
    PromptsDuringBox() { Prompts::install(this); }
    ~PromptsDuringBox() override { Prompts::install(nullptr); }
    std::function<void()> whileOpen;
    Answer message(const QString &, Buttons, Icon, const QString &) override
    {
        if (whileOpen)
            whileOpen();
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &, FileDialogState *) override { return QString(); }
    QString saveFile(const QString &, const QString &, const QString &, bool, FileDialogState *) override { return QString(); }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    std::optional<QFont> chooseFont(const QFont &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
};

} // namespace

class PromptCursorTest : public QObject
{
    Q_OBJECT
private slots:
    // One busy scope or two nested, over a cursor of another shape: the box shows none of them,
    // and each is back afterwards, in its place.
    void boxLiftsEveryCursor_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("one busy scope") << 1;
        QTest::newRow("nested busy scopes") << 2;
    }
    void boxLiftsEveryCursor()
    {
        QFETCH(int, depth);
        ScriptedPrompts prompts;
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        {
            const BusyCursor outer;
            std::optional<BusyCursor> inner;
            if (depth == 2)
                inner.emplace();
            Prompts::current().inform(QStringLiteral("Done"));
            QCOMPARE(prompts.shown.size(), 1);
            QVERIFY(!prompts.shown.constFirst().busy);
            QVERIFY(waitCursorShown());
            inner.reset();
            QVERIFY(waitCursorShown());
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Long work that ends while its box is open (a run finishing behind a message) does not leave
    // its cursor behind when the box closes; a busy scope begun and ended meanwhile changes nothing.
    void busyScopeEndingWhileTheBoxIsOpen()
    {
        PromptsDuringBox prompts;
        std::optional<BusyCursor> work(std::in_place);
        bool liftedWhileOpen = false;
        prompts.whileOpen = [&] {
            liftedWhileOpen = QGuiApplication::overrideCursor() == nullptr;
            {
                const BusyCursor meanwhile;
                QVERIFY(waitCursorShown());
            }
            work.reset();
        };
        Prompts::current().inform(QStringLiteral("Done"));
        QVERIFY(liftedWhileOpen);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

QObject *createPromptCursorTest()
{
    return new PromptCursorTest;
}

#include "tst_promptcursor.moc"
