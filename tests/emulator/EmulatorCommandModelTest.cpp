#include "emulator/EmulatorCommandModel.h"
#include "emulator/clsEmulator.h"
#include "emulator/clsPrintout.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsProgressItem> Item(const QString& text, int32_t kind = clsEmulator::KindReceived)
{
    return MakeProgressItem(text, QStringLiteral("(None)"), 1, 2, kind, 0, 0, 0, 0);
}

QString Description(const EmulatorCommandModel& model, int row)
{
    return model.index(row, EmulatorCommandModel::DescriptionColumn).data().toString();
}

// The rows follow the list only when published; items the list let go leave
// their rows and are counted in one leading row, and a chosen row stays chosen.
TEST(EmulatorCommandModel, RowsFollowTheListWhenPublishedAndCountWhatItLetGo)
{
    auto list = std::make_shared<ProgressList>(3);
    EmulatorCommandModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetList(list);
    list->append(Item(QStringLiteral("a")));
    list->append(Item(QStringLiteral("b"), clsEmulator::KindUnknown));
    EXPECT_EQ(model.rowCount(), 0) << "rows wait for the frame";
    model.Publish();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Description(model, 1), QStringLiteral("b"));
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());

    QItemSelectionModel selection(&model);
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->append(Item(QStringLiteral("c")));
    list->append(Item(QStringLiteral("d")));
    model.Publish();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(Description(model, 0).contains(QStringLiteral("first 1 commands")))
        << Description(model, 0).toStdString();
    EXPECT_EQ(model.ItemAt(0), nullptr);
    EXPECT_EQ(Description(model, 1), QStringLiteral("b"));
    EXPECT_EQ(Description(model, 3), QStringLiteral("d"));
    EXPECT_EQ(selection.currentIndex().siblingAtColumn(3).data().toString(), QStringLiteral("b"))
        << "the chosen row moved with its item";

    // More items than the list holds come and go between two frames.
    for (const char* text : {"e", "f", "g", "h"})
        list->append(Item(QString::fromLatin1(text)));
    model.Publish();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(Description(model, 0).contains(QStringLiteral("first 5 commands")));
    EXPECT_EQ(Description(model, 1), QStringLiteral("f"));
    EXPECT_EQ(model.RowOf(2), 3);
    EXPECT_EQ(model.PositionOf(3), 2);
    EXPECT_EQ(model.PositionOf(0), -1);

    model.SetList(std::make_shared<ProgressList>(*list));
    EXPECT_EQ(model.rowCount(), 4) << "a copied list shows the same rows";
    model.SetList(std::make_shared<ProgressList>());
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
