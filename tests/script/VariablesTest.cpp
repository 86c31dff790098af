#include "script/clsSingleVariable.h"
#include "script/clsVaraibles.h"

#include "FakeStoredFiles.h"
#include "support/Raises.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using Value = clsVaraibles::VariantValue;

QByteArray Bytes(const char* hex) { return QByteArray::fromHex(hex); }

class VariablesTest : public ::testing::Test {
protected:
    VariablesTest() { store.objFiles = files; }

    // A plain variable in the global scope.
    void Global(const QString& name, const char* hex)
    {
        store.SetCreationTarget(0);
        store.CreateAndSet(name, Bytes(hex), false);
    }
    // A plain variable in the local scope; creation stays local.
    void Local(const QString& name, const char* hex)
    {
        store.SetCreationTarget(clsVaraibles::TargetLocal);
        store.CreateAndSet(name, Bytes(hex), false);
    }
    QByteArray HexOf(const QString& name) const { return store.GetValue(name).toHex(); }

    std::shared_ptr<RecordingStoredFiles> files = std::make_shared<RecordingStoredFiles>();
    clsVaraibles store;
};

} // namespace

TEST(VariableObjectTest, NewVariableIsEmptyAndPlain)
{
    const clsSingleVariable variable(QStringLiteral("v"));
    EXPECT_EQ(variable.Name(), "v");
    EXPECT_TRUE(variable.Data().isEmpty());
    EXPECT_EQ(variable.VarAddr(), 0);
    EXPECT_FALSE(variable.IsResource());
    EXPECT_FALSE(variable.IsAlias());
    EXPECT_FALSE(variable.IsSystem());
    EXPECT_EQ(variable.Alias(), nullptr);
    EXPECT_EQ(variable.StoredFile(), nullptr);
}

TEST(VariableObjectTest, FlagsKeepWhatIsWritten)
{
    clsSingleVariable variable(QStringLiteral("v"));
    variable.SetIsResource(true);
    variable.SetIsSystem(true);
    variable.SetIsAlias(true);
    EXPECT_TRUE(variable.IsResource());
    EXPECT_TRUE(variable.IsSystem());
    EXPECT_TRUE(variable.IsAlias());
}

TEST(VariableObjectTest, DataIsCopiedInAndOut)
{
    clsSingleVariable variable(QStringLiteral("v"));
    QByteArray given = Bytes("010203");
    variable.SetData(given);
    given[0] = 9;
    QByteArray read = variable.Data();
    read[1] = 9;
    EXPECT_EQ(variable.Data().toHex(), "010203");
}

TEST(VariableObjectTest, VarAddrNamesTheCurrentBuffer)
{
    clsSingleVariable variable(QStringLiteral("v"));
    variable.SetData(Bytes("41"));
    const int32_t first = variable.VarAddr();
    EXPECT_GT(first, 0);
    variable.SetData(Bytes("42"));
    EXPECT_GT(variable.VarAddr(), 0);
    EXPECT_NE(variable.VarAddr(), first);
    variable.SetData(QByteArray());
    EXPECT_EQ(variable.VarAddr(), 0);
    EXPECT_TRUE(variable.Data().isEmpty());
}

TEST(VariableObjectTest, ClearDataKeepsNameFlagsAndReferences)
{
    auto target = std::make_shared<clsSingleVariable>(QStringLiteral("t"));
    clsSingleVariable variable(QStringLiteral("v"));
    variable.SetIsAlias(true);
    variable.SetAlias(target);
    variable.SetStoredFile(std::make_shared<clsSingleStoredFileByt>());
    variable.SetData(Bytes("0102"));
    variable.ClearData();
    EXPECT_TRUE(variable.Data().isEmpty());
    EXPECT_EQ(variable.VarAddr(), 0);
    EXPECT_EQ(variable.Name(), "v");
    EXPECT_TRUE(variable.IsAlias());
    EXPECT_EQ(variable.Alias(), target);
    EXPECT_NE(variable.StoredFile(), nullptr);
}

TEST_F(VariablesTest, NamesAreCaseSensitive)
{
    Global("Counter", "01");
    EXPECT_TRUE(store.Exists("Counter"));
    EXPECT_FALSE(store.Exists("counter"));
    EXPECT_FALSE(store.Exists("Counter "));
}

TEST_F(VariablesTest, NewVariablesGoToTheScopeOfCreationTarget)
{
    Global("g", "01");
    Local("l", "02");
    EXPECT_EQ(store.GlobalVars().Count(), 1);
    EXPECT_EQ(store.LocalVars()->Count(), 1);
    EXPECT_EQ(&store.CurrentCollection(), store.LocalVars().get());
    store.SetCreationTarget(5);
    EXPECT_EQ(&store.CurrentCollection(), &store.GlobalVars());
}

TEST_F(VariablesTest, ExistsTellsAliasesOnlyWhenFound)
{
    Global("a", "01");
    store.CreateAliasVar("b", "a");
    const struct {
        const char* name;
        bool exists;
        bool isAlias;
    } cases[] = {{"a", true, false}, {"b", true, true}, {"nosuch", false, true}};
    for (const auto& c : cases) {
        bool isAlias = true;
        EXPECT_EQ(store.Exists(c.name, isAlias), c.exists) << c.name;
        EXPECT_EQ(isAlias, c.isAlias) << c.name;
    }
}

TEST_F(VariablesTest, LocalVariableHidesTheGlobalOneUntilDestroyed)
{
    Global("x", "01");
    Local("x", "02");
    EXPECT_EQ(HexOf("x"), "02");
    EXPECT_EQ(store.DestroyVar("x"), clsVaraibles::ResultDestroyed);
    EXPECT_EQ(HexOf("x"), "01");
}

TEST_F(VariablesTest, TheEarlierOfTwoEqualNamesInOneScopeIsFound)
{
    Global("x", "01");
    Global("x", "02");
    EXPECT_EQ(HexOf("x"), "01");
    store.DestroyVar("x");
    EXPECT_EQ(HexOf("x"), "02");
}

TEST_F(VariablesTest, AnAliasOfAnAliasPointsAtTheEndOfTheChain)
{
    Global("a", "01");
    EXPECT_EQ(store.CreateAliasVar("b", "a"), clsVaraibles::ResultAliasMade);
    EXPECT_EQ(store.CreateAliasVar("c", "b"), clsVaraibles::ResultAliasMade);
    EXPECT_EQ(store.VarObject("c")->Alias(), store.VarObject("a"));
    EXPECT_EQ(store.SetValue("c", Bytes("0707")), clsVaraibles::ResultStored);
    EXPECT_EQ(HexOf("a"), "0707");
    EXPECT_EQ(HexOf("b"), "0707");
    EXPECT_TRUE(store.VarObject("c")->Data().isEmpty());
}

TEST_F(VariablesTest, CreateAliasVarDirectHandsBackTheResolvedTarget)
{
    Global("a", "01");
    store.CreateAliasVar("b", "a");
    VariablePtr target = store.VarObject("b");
    EXPECT_EQ(store.CreateAliasVarDirect(".1", target, true), clsVaraibles::ResultAliasMade);
    EXPECT_EQ(target, store.VarObject("a"));
    EXPECT_TRUE(store.VarObject(".1")->IsSystem());

    VariablePtr none;
    EXPECT_EQ(store.CreateAliasVarDirect("z", none, false), clsVaraibles::ResultNotCreated);
    EXPECT_EQ(store.CreateAliasVar("z", "nosuch"), clsVaraibles::ResultNotCreated);
    EXPECT_FALSE(store.Exists("z"));
}

TEST_F(VariablesTest, ChangeAliasTargetResults)
{
    Global("a", "01");
    Global("c", "03");
    store.CreateAliasVar("b", "a");
    store.CreateAliasVar("c2", "c");
    const struct {
        const char* alias;
        const char* target;
        int32_t result;
    } cases[] = {
        {"b", "nosuch", clsVaraibles::ResultNotFound},
        {"nosuch", "a", clsVaraibles::ResultAliasNameMissing},
        {"a", "c", clsVaraibles::ResultNotFound},
        {"b", "c2", clsVaraibles::ResultDone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.ChangeAliasTarget(c.alias, c.target), c.result) << c.alias << " " << c.target;
    EXPECT_EQ(store.VarObject("b")->Alias(), store.VarObject("c"));
}

TEST_F(VariablesTest, AGlobalAliasMayNotPointIntoTheLocalScope)
{
    Global("a", "01");
    store.CreateAliasVar("g", "a");
    Local("l", "02");
    store.CreateAliasVar("la", "a");
    EXPECT_EQ(store.ChangeAliasTarget("g", "l"), clsVaraibles::ResultRefused);
    EXPECT_EQ(HexOf("g"), "01");
    EXPECT_EQ(store.ChangeAliasTarget("la", "l"), clsVaraibles::ResultDone);
    EXPECT_EQ(HexOf("la"), "02");
}

TEST_F(VariablesTest, VariantValues)
{
    const struct {
        const char* hex;
        int32_t kind;
        Value::Kind type;
        double number;
        QString text;
    } cases[] = {
        {"0001", clsVaraibles::KindNumber, Value::Number, 1, {}},
        {"0100", clsVaraibles::KindNumber, Value::Number, 256, {}},
        {"12345678", clsVaraibles::KindNumber, Value::Number, 305419896, {}},
        {"ffffffff", clsVaraibles::KindNumber, Value::Number, 4294967295.0, {}},
        {"", clsVaraibles::KindNumber, Value::Number, 0, {}},
        {"0102030405", clsVaraibles::KindNumber, Value::Overflow, 0, {}},
        {"4162", clsVaraibles::KindText, Value::Text, 0, QStringLiteral("Ab")},
        {"e480", clsVaraibles::KindText, Value::Text, 0, QStringLiteral("\u00e4\u20ac")},
        {"", clsVaraibles::KindText, Value::Text, 0, {}},
        {"01", 2, Value::Null, 0, {}},
    };
    for (const auto& c : cases) {
        Global("v", c.hex);
        const Value value = store.GetVariantValue("v", c.kind);
        EXPECT_EQ(value.Type, c.type) << c.hex << " kind " << c.kind;
        EXPECT_EQ(value.NumberValue, c.number) << c.hex;
        EXPECT_EQ(value.TextValue, c.text) << c.hex;
        store.DestroyVar("v");
    }
    EXPECT_EQ(store.GetVariantValue("nosuch", clsVaraibles::KindNumber).Type, Value::Null);
}

TEST_F(VariablesTest, TextIsStoredAsCodePage1252)
{
    store.CreateAndSetStr("t", QStringLiteral("\u00e4\u20ac!"), true);
    EXPECT_EQ(HexOf("t"), "e48021");
    EXPECT_TRUE(store.VarObject("t")->IsSystem());
}

TEST_F(VariablesTest, WritingAndClearingPlainVariables)
{
    Global("v", "0102");
    EXPECT_EQ(store.SetValue("nosuch", Bytes("01")), clsVaraibles::ResultNotFound);
    EXPECT_EQ(store.ClearValue("nosuch"), clsVaraibles::ResultNotFound);
    EXPECT_EQ(store.ClearValue("v"), clsVaraibles::ResultStored);
    EXPECT_EQ(HexOf("v"), "");
    EXPECT_TRUE(qvtest::Raises([&] { store.GetValue("nosuch"); }, RuntimeError::InvalidProcedureCall,
                               "clsVaraibles:GetValue", "Variable not found: nosuch"));
}

TEST_F(VariablesTest, VarAddrFollowsAliases)
{
    Global("a", "01");
    store.CreateAliasVar("b", "a");
    EXPECT_NE(store.VarAddr("b"), 0);
    EXPECT_EQ(store.VarAddr("b"), store.VarObject("a")->VarAddr());
    EXPECT_EQ(store.VarAddr("nosuch"), 0);
    store.ClearValue("b");
    EXPECT_EQ(store.VarAddr("a"), 0);
}

TEST_F(VariablesTest, GlobalVariablesCanOnlyBeDestroyedWhileCreatingGlobally)
{
    Global("g", "01");
    store.SetCreationTarget(clsVaraibles::TargetLocal);
    EXPECT_EQ(store.DestroyVar("g"), clsVaraibles::ResultRefused);
    EXPECT_EQ(store.DestroyVarAndRes("g"), clsVaraibles::ResultRefused);
    EXPECT_TRUE(store.Exists("g"));
    EXPECT_EQ(store.DestroyVar("nosuch"), clsVaraibles::ResultNoVariable);
    EXPECT_EQ(store.DestroyVarAndRes("nosuch"), clsVaraibles::ResultNotFound);
}

TEST_F(VariablesTest, DestroyingAVariableRemovesEveryAliasOfIt)
{
    Global("a", "01");
    store.CreateAliasVar("b", "a");
    Local("l", "02");
    store.CreateAliasVar("c", "a");
    store.SetCreationTarget(0);
    EXPECT_EQ(store.DestroyVar("a"), clsVaraibles::ResultDestroyed);
    for (const char* name : {"a", "b", "c"})
        EXPECT_FALSE(store.Exists(name)) << name;
    EXPECT_TRUE(store.Exists("l"));
}

TEST_F(VariablesTest, DestroyingAnAliasKeepsItsTarget)
{
    Global("a", "01");
    store.CreateAliasVar("b", "a");
    EXPECT_EQ(store.DestroyVar("b"), clsVaraibles::ResultDestroyed);
    EXPECT_FALSE(store.Exists("b"));
    EXPECT_EQ(HexOf("a"), "01");
}

TEST_F(VariablesTest, AVariableOutsideTheCurrentScopeStaysButLosesItsAliases)
{
    Local("p", "01");
    store.CreateAliasVar("q", "p");
    store.SetCreationTarget(0);
    EXPECT_EQ(store.DestroyVar("p"), clsVaraibles::ResultDestroyed);
    EXPECT_TRUE(store.Exists("p"));
    EXPECT_FALSE(store.Exists("q"));
}

TEST_F(VariablesTest, DestroyCurrentKeepsSystemVariablesWhenAsked)
{
    Global("g", "01");
    store.SetCreationTarget(clsVaraibles::TargetLocal);
    store.CreateAndSet(".ParmCount", Bytes("02"), true);
    store.CreateVar("x");
    store.CreateAliasVar("ga", "g");
    VariablePtr local = store.VarObject("x");
    store.SetCreationTarget(0);
    store.CreateAliasVarDirect("gx", local, false);
    store.SetCreationTarget(clsVaraibles::TargetLocal);

    store.DestroyCurrent(true);
    EXPECT_EQ(store.LocalVars()->Count(), 1);
    EXPECT_TRUE(store.Exists(".ParmCount"));
    EXPECT_FALSE(store.Exists("gx"));
    EXPECT_TRUE(store.Exists("g"));

    store.DestroyCurrent(false);
    EXPECT_EQ(store.LocalVars()->Count(), 0);
    EXPECT_EQ(store.GlobalVars().Count(), 1);
}

TEST_F(VariablesTest, ScopesAreSavedAndRestoredAroundCalls)
{
    Local("caller", "01");
    const std::shared_ptr<VariableScope> callerScope = store.LocalVars();
    auto callee = std::make_shared<VariableScope>();
    callee->Append(std::make_shared<clsSingleVariable>(QStringLiteral(".1")));
    store.PushDirect(callee);
    EXPECT_EQ(store.LocalVars(), callee);
    EXPECT_FALSE(store.Exists("caller"));
    EXPECT_TRUE(store.Exists(".1"));
    store.PushLocal();
    EXPECT_EQ(store.LocalVars()->Count(), 0);
    store.PopLocal();
    EXPECT_EQ(store.LocalVars(), callee);
    store.PopLocal();
    EXPECT_EQ(store.LocalVars(), callerScope);
    EXPECT_TRUE(qvtest::Raises([&] { store.PopLocal(); }, int32_t(0x80041414u), "clsStack::Pop", "Stack is empty."));
    EXPECT_EQ(store.LocalVars(), callerScope);
}

TEST_F(VariablesTest, CreateDirectAddsTheSameObject)
{
    auto variable = std::make_shared<clsSingleVariable>(QStringLiteral("shared"));
    EXPECT_EQ(store.CreateDirect(variable), clsVaraibles::ResultDone);
    EXPECT_EQ(store.VarObject("shared"), variable);
}

TEST_F(VariablesTest, ANewResourceVariableMakesAPlainStoredFile)
{
    EXPECT_EQ(store.CreateResourceVar("n", "@n"), clsVaraibles::ResultFileMade);
    ASSERT_EQ(files->files.size(), 1);
    const auto& file = files->files.first();
    EXPECT_EQ(file->Name(), "@n");
    EXPECT_EQ(file->CompressionFormat(), clsSingleStoredFileByt::FormatPlain);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(file->PersonalKey()).hasMatch())
        << file->PersonalKey().toStdString();
    EXPECT_EQ(files->added, 1);
    const VariablePtr variable = store.VarObject("n");
    EXPECT_TRUE(variable->IsResource());
    EXPECT_EQ(variable->StoredFile(), file);
    EXPECT_EQ(HexOf("n"), "");
}

TEST_F(VariablesTest, ResourceVariablesShareAStoredFileOfOneName)
{
    files->Add("@s", Bytes("0a0b"));
    EXPECT_EQ(store.CreateResourceVar("s", "@s"), clsVaraibles::ResultFileExisted);
    EXPECT_EQ(store.CreateResourceVar("t", "@s"), clsVaraibles::ResultFileExisted);
    EXPECT_EQ(files->files.size(), 1);
    EXPECT_EQ(files->added, 0);
    EXPECT_EQ(store.VarObject("s")->StoredFile(), store.VarObject("t")->StoredFile());
    EXPECT_EQ(HexOf("t"), "0a0b");
}

TEST_F(VariablesTest, WritingAResourceVariableWritesItsStoredFile)
{
    const auto file = files->Add("@s", Bytes("01"));
    store.CreateResourceVar("s", "@s");
    store.CreateAliasVar("alias", "s");
    EXPECT_EQ(store.SetValue("alias", Bytes("0203")), clsVaraibles::ResultStored);
    EXPECT_EQ(file->GetData().toHex(), "0203");
    EXPECT_EQ(files->changed, 1);
    EXPECT_EQ(HexOf("s"), "0203");
    EXPECT_TRUE(store.VarObject("s")->Data().isEmpty());
}

TEST_F(VariablesTest, WritingACompressedStoredFileMarksItPlain)
{
    const auto file = files->Add("@c", Bytes("0102"), clsSingleStoredFileByt::FormatCompressed);
    store.CreateResourceVar("c", "@c");
    EXPECT_EQ(HexOf("c"), "0102");
    store.SetValue("c", Bytes("0304"));
    EXPECT_EQ(file->CompressionFormat(), clsSingleStoredFileByt::FormatPlain);
    EXPECT_EQ(file->GetData().toHex(), "0304");
    EXPECT_EQ(HexOf("c"), "0304");
}

TEST_F(VariablesTest, ClearingAResourceVariableEmptiesItsStoredFile)
{
    const auto file = files->Add("@s", Bytes("0102"));
    store.CreateResourceVar("s", "@s");
    EXPECT_EQ(store.ClearValue("s"), clsVaraibles::ResultStored);
    EXPECT_TRUE(file->GetData().isEmpty());
    EXPECT_EQ(files->changed, 1);
    EXPECT_EQ(HexOf("s"), "");
}

TEST_F(VariablesTest, DestroyingAResourceVariableRemovesItsStoredFileUnlessShared)
{
    files->Add("@s", Bytes("01"));
    store.CreateResourceVar("s", "@s");
    store.CreateResourceVar("t", "@s");
    EXPECT_EQ(store.DestroyVarAndRes("s"), clsVaraibles::ResultRefused);
    EXPECT_TRUE(store.Exists("s"));
    EXPECT_TRUE(store.Exists("t"));
    EXPECT_TRUE(files->destroyedKeys.isEmpty());

    EXPECT_EQ(store.DestroyVar("t"), clsVaraibles::ResultDestroyed);
    EXPECT_EQ(store.DestroyVarAndRes("s"), clsVaraibles::ResultStored);
    EXPECT_FALSE(store.Exists("s"));
    EXPECT_EQ(files->destroyedKeys, QStringList{"key0"});
    EXPECT_TRUE(files->files.isEmpty());
}

TEST_F(VariablesTest, DestroyVarAndResRemovesAPlainVariable)
{
    Global("p", "01");
    EXPECT_EQ(store.DestroyVarAndRes("p"), clsVaraibles::ResultStored);
    EXPECT_FALSE(store.Exists("p"));
    EXPECT_TRUE(files->destroyedKeys.isEmpty());
}

TEST_F(VariablesTest, ResourceVariablesNeedStoredFiles)
{
    store.objFiles.reset();
    EXPECT_TRUE(qvtest::Raises([&] { store.CreateResourceVar("s", "@s"); }, RuntimeError::ObjectRequired,
                               "clsVaraibles", "The script has no stored files to keep resource variables in."));
    EXPECT_FALSE(store.Exists("s"));
}

TEST(VariableNameTest, OnlyLettersDigitsAndUnderscorePass)
{
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {"a_1", true},
        {"_", true},
        {"", true},
        {"Zz09", true},
        {"a.b", false},
        {"a b", false},
        {"a-b", false},
        {QStringLiteral("\u00e4"), false},
        {"a@", false},
        {"[x]", false},
        {"a`", false},
        {"{", false},
        {".ParmCount", false},
        {QStringLiteral("\u4e00"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsVaraibles::ValidateName(c.name), c.valid) << c.name.toStdString();
}
