/*
 * Checks what fields accept, convert and refuse, and in which states of their data set. The
 * fixture leaves the table open with one row being inserted, so a test can write to its fields at
 * once. Post or Close ends that state, and the tests of refusals use them for that purpose.
 */
#include "DbTestSupport.h"
#include "_db/ClientDataSet.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"

#include <gtest/gtest.h>

namespace {

// No index is set, so posting doesn't reorder anything.
class DbField : public ::testing::Test {
protected:
    void SetUp() override {
        table.setObjectName("cdsTeste");
        table.CreateDataSet();
        table.Append();
    }

    // Comes first because the fields below are handed this table as they are made; their order
    // gives the indexes 0, 1 and 2.
    TClientDataSet table;
    TStringField* flag = new TStringField(&table, "IDMARCADO", 1);
    TIntegerField* number = new TIntegerField(&table, "INDEX");
    TStringField* code = new TStringField(&table, "IDCTRLACES", 15);
};

// "TRA_SAL_DEV_SAL" has exactly the 15 characters the field holds and stays whole; with "_X" added
// it loses those two. A text that is too long is cut without an error.
TEST_F(DbField, StringFieldCutsATextLongerThanItsSize) {
    const struct {
        TStringField* field;
        QString text;
        QString stored;
    } cases[] = {
        {flag, "SN", "S"},
        {flag, "", ""},
        {code, "TRA_SAL_DEV_SAL", "TRA_SAL_DEV_SAL"},
        {code, "TRA_SAL_DEV_SAL_X", "TRA_SAL_DEV_SAL"},
    };
    for (const auto& c : cases) {
        c.field->setAsString(c.text);
        EXPECT_EQ(c.field->AsString(), c.stored) << c.text.toStdString();
        // An empty text is a value for a text field, while the integer field below turns it into
        // null.
        EXPECT_FALSE(c.field->IsNull());
    }
}

TEST_F(DbField, IntegerFieldTakesTheNumberATextSpellsAndRefusesOtherTexts) {
    // Spaces around the number are allowed. 46 must come last, because the refusals below expect
    // to find it still there.
    for (const auto& [text, value] : {std::pair{"12", 12}, {" 7 ", 7}, {"-3", -3}, {"46", 46}}) {
        number->setAsString(text);
        EXPECT_EQ(number->AsInteger(), value) << text;
        EXPECT_EQ(number->AsVariant().typeId(), QMetaType::Int);
    }
    // The last of these is all digits but exceeds the 32-bit range, so it is refused and not
    // wrapped around.
    for (const QString text : {"12a", "1,5", "abc", "99999999999"}) {
        EXPECT_EQ(MessageOf([&] { number->setAsString(text); }),
                  QString("'%1' não é um valor inteiro válido.").arg(text));
        EXPECT_EQ(number->AsInteger(), 46) << "a refused text leaves the value as it was";
    }
    number->setAsString("");
    EXPECT_TRUE(number->IsNull());
}

TEST_F(DbField, FieldsAreChangedOnlyInEditOrInsertState) {
    number->setAsInteger(1);
    // After Post the set is neither editing nor inserting, and Clear is refused just as an
    // assignment is.
    table.Post();
    const QString notEditing = "O conjunto de dados 'cdsTeste' não está em modo de edição ou inclusão.";
    EXPECT_EQ(MessageOf([&] { number->setAsString("2"); }), notEditing);
    EXPECT_EQ(MessageOf([&] { code->Clear(); }), notEditing);
    EXPECT_EQ(number->AsInteger(), 1);

    table.Edit();
    // Read-only holds even during an edit, and for this field alone: `number` can still be changed
    // and posted.
    code->setReadOnly(true);
    EXPECT_EQ(MessageOf([&] { code->setAsString("X"); }), "O campo 'IDCTRLACES' não pode ser modificado.");
    number->setAsInteger(2);
    table.Post();
    EXPECT_EQ(number->AsInteger(), 2);

    // Once the set is closed, even reading a field raises.
    table.Close();
    EXPECT_EQ(MessageOf([&] { number->AsInteger(); }),
              "Não é possível realizar esta operação com o conjunto de dados 'cdsTeste' fechado.");
}

TEST_F(DbField, FieldsAreFoundByNameAndDeclaredInOrder) {
    EXPECT_EQ(table.FindField("idctrlaces"), code);
    EXPECT_EQ(table.FieldByName("Index"), number);
    // FindField answers an unknown name with null, while FieldByName raises. Both ignore case.
    EXPECT_EQ(table.FindField("DSCTRLACES"), nullptr);
    EXPECT_EQ(MessageOf([&] { table.FieldByName("DSCTRLACES"); }),
              "Campo 'DSCTRLACES' não encontrado no conjunto de dados 'cdsTeste'.");
    EXPECT_EQ(table.Fields(), QList<TField*>({flag, number, code}));
    EXPECT_EQ(code->Index(), 2);

    // Until a label is set, the field's name serves as one. The display width here equals the
    // field's size.
    EXPECT_EQ(code->DisplayLabel(), "IDCTRLACES");
    code->setDisplayLabel("Permissão");
    EXPECT_EQ(code->DisplayLabel(), "Permissão");
    EXPECT_EQ(code->DisplayWidth(), 15);

    // The constructor itself raises, so no field is left behind and the count stays at 3.
    EXPECT_FALSE(MessageOf([&] { new TStringField(&table, "NOVO", 1); }).isEmpty())
        << "an open data set takes no new field";
    EXPECT_EQ(table.FieldCount(), 3);
}

} // namespace
