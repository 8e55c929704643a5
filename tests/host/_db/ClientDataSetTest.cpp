/*
 * Drives a TClientDataSet through its cursor and edit calls and compares row order, counts and
 * refusal messages with expected values. Each test starts with a fresh table, open, empty and
 * ordered by INDEX. Rows usually go in through InsertAt and are read back through Rows, which
 * moves the cursor, so a test that needs a position afterwards sets it again. Refused calls are
 * checked by the exact text of the exception, which carries the object name given in SetUp.
 */
#include "_db/ClientDataSet.h"
#include "DbTestSupport.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"

#include <gtest/gtest.h>

namespace {

// The operation table of the access-control report: four declared fields, ordered by INDEX.
class DbClientDataSet : public ::testing::Test {
protected:
    // The fields already exist here, being made by the member initialisers. AddIndex refuses a
    // field it can't find, setIndexName refuses an index not yet added, and an open data set takes
    // no new field, so this order matters.
    void SetUp() override {
        table.setObjectName("cdsCtrlAces");
        table.setStoreDefs(true);
        table.AddIndex("cdsCtrlAcesIndex", "INDEX");
        table.setIndexName("cdsCtrlAcesIndex");
        table.CreateDataSet();
    }

    // Inserts before record `recNo` (the current one when 0) and posts.
    void InsertAt(int recNo, int key, const QString& description) {
        // Records count from 1 and setRecNo refuses one that doesn't exist, so 0 is free to mean
        // "stay where the cursor is".
        if (recNo > 0)
            table.setRecNo(recNo);
        table.Insert();
        // Fields take values only between Insert and Post.
        descriptionField->setAsString(description);
        indexField->setAsString(QString::number(key));
        // Post puts the row where its key belongs, so `recNo` decides only where the row waits
        // until then.
        table.Post();
    }

    // The rows as "INDEX:DSCTRLACES", walked with the cursor.
    QStringList Rows() {
        // A null INDEX reads as an empty text, so such a row begins with the colon.
        QStringList rows;
        for (table.First(); !table.Eof(); table.Next())
            rows << indexField->AsString() + ":" + descriptionField->AsString();
        return rows;
    }

    // Declared before the fields because members are initialised in order and each field is handed
    // this table. The order of the fields below sets their indexes, from 0.
    TClientDataSet table;
    TStringField* markedField = new TStringField(&table, "IDMARCADO", 1);
    TIntegerField* indexField = new TIntegerField(&table, "INDEX");
    TStringField* codeField = new TStringField(&table, "IDCTRLACES", 15);
    TStringField* descriptionField = new TStringField(&table, "DSCTRLACES", 100);
};

// Each `recNo` is valid for the rows present by then: the fifth insert goes before record 4 of 1,
// 4, 5, 10, and its key 3 still ends up second.
TEST_F(DbClientDataSet, PostedRowsTakeTheirPlaceByKeyWhereverTheyWereInserted) {
    const struct {
        int recNo;
        int key;
    } inserts[] = {{0, 5}, {1, 1}, {1, 4}, {2, 10}, {4, 3}, {1, 2}};
    for (const auto& insert : inserts) {
        InsertAt(insert.recNo, insert.key, QString::number(insert.key));
        EXPECT_EQ(indexField->AsInteger(), insert.key) << "the cursor follows the posted row";
    }
    // Appended at the end, the row with key 0 must move to the front. Its description is never
    // set, hence "0:" below.
    table.Append();
    indexField->setAsInteger(0);
    table.Post();

    EXPECT_EQ(Rows(), QStringList({"0:", "1:1", "2:2", "3:3", "4:4", "5:5", "10:10"}));
    // ValueAt counts rows from 0, so 6 is the seventh and last. Key 10 there shows a numeric
    // order; as text it would come before "2".
    EXPECT_EQ(table.ValueAt(6, indexField->Index()), QVariant(10));
}

// "c" and "d" are inserted before record 2, which is "a", and yet end behind it: a posted row goes
// after the rows that already have its key.
TEST_F(DbClientDataSet, EqualKeysKeepTheOrderInWhichTheyCameIn) {
    InsertAt(0, 2, "a");
    InsertAt(0, 1, "b");
    InsertAt(2, 2, "c");
    InsertAt(2, 2, "d");
    InsertAt(1, 3, "e");

    EXPECT_EQ(Rows(), QStringList({"1:b", "2:a", "2:c", "2:d", "3:e"}));
}

TEST_F(DbClientDataSet, EditingTheKeyMovesTheRowAndOtherEditsLeaveItInPlace) {
    for (int key : {1, 2, 2, 3})
        InsertAt(0, key, "r" + QString::number(key));

    // Records 2 and 3 share key 2. Placing the edited row anew would put it behind its equal, so
    // finding it still in front proves that an edit which spares the key moves nothing.
    table.setRecNo(2);
    table.Edit();
    descriptionField->setAsString("kept");
    table.Post();
    EXPECT_EQ(Rows(), QStringList({"1:r1", "2:kept", "2:r2", "3:r3"}));

    table.setRecNo(1);
    table.Edit();
    indexField->setAsInteger(9);
    table.Post();
    // The cursor goes with the row: key 9 takes it from record 1 to record 4.
    EXPECT_EQ(table.RecNo(), 4);

    // Record 3 is now "r3". Changing its key from 3 to 2 puts it behind both rows that already
    // have key 2.
    table.setRecNo(3);
    table.Edit();
    indexField->setAsInteger(2);
    table.Post();
    EXPECT_EQ(Rows(), QStringList({"2:kept", "2:r2", "2:r3", "9:r1"}));

    // A cancelled key change must neither stay nor move the row.
    table.setRecNo(1);
    table.Edit();
    indexField->setAsInteger(5);
    table.Cancel();
    EXPECT_EQ(Rows(), QStringList({"2:kept", "2:r2", "2:r3", "9:r1"}));
}

TEST_F(DbClientDataSet, ActivatingAnIndexSortsStablyNullsFirstNumbersAsNumbers) {
    table.setIndexName("");
    table.AddIndex("byCode", "IDCTRLACES");
    for (const auto& [key, code] : {std::pair{10, "10"}, {9, "9"}, {10, "x"}, {0, ""}}) {
        table.Append();
        // Key 0 in the list means no key: INDEX stays null in that row.
        if (key)
            indexField->setAsInteger(key);
        codeField->setAsString(code);
        descriptionField->setAsString(code);
        table.Post();
    }
    // The rows are still in the order they were appended, which gives the sorts below something to
    // change.
    EXPECT_EQ(Rows(), QStringList({"10:10", "9:9", "10:x", ":"}));

    // Index names are matched without regard to case, and IndexName gives back the spelling used
    // in AddIndex. The null key comes first, 9 comes before 10, and the two rows with key 10 keep
    // their order.
    table.setIndexName("CDSCTRLACESINDEX");
    EXPECT_EQ(table.IndexName(), "cdsCtrlAcesIndex");
    EXPECT_EQ(Rows(), QStringList({":", "9:9", "10:10", "10:x"}));

    // The code is a text field, so here "10" comes before "9".
    table.setIndexName("byCode");
    EXPECT_EQ(Rows(), QStringList({":", "10:10", "9:9", "10:x"}));
}

TEST_F(DbClientDataSet, CloseDropsEveryRowAndCreateDataSetStartsEmpty) {
    InsertAt(0, 1, "a");
    InsertAt(0, 2, "b");
    // Left unposted on purpose: Close must drop a pending row too.
    table.Insert();

    table.Close();
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.RowCount(), 0);
    // On a closed set RowCount still answers, while reading a field or moving the cursor raises.
    EXPECT_FALSE(MessageOf([&] { indexField->AsInteger(); }).isEmpty());
    EXPECT_FALSE(MessageOf([&] { table.Next(); }).isEmpty());

    table.CreateDataSet();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.RecordCount(), 0);
    // On an open set without rows a field reads as null instead of raising, and the cursor is at
    // both ends at once.
    EXPECT_TRUE(indexField->IsNull());
    EXPECT_TRUE(table.Eof() && table.Bof());
    InsertAt(0, 1, "again");
    EXPECT_EQ(Rows(), QStringList({"1:again"}));
}

TEST_F(DbClientDataSet, CancelAndDeleteRemoveRows) {
    for (int key : {1, 2, 3})
        InsertAt(0, key, "");
    table.setRecNo(2);
    table.Insert();
    // A row being inserted counts before it is posted, and Cancel takes it away again.
    EXPECT_EQ(table.RowCount(), 4);
    table.Cancel();
    EXPECT_EQ(table.RowCount(), 3);

    // The loop that deletes while it walks must end.
    for (table.First(); !table.Eof();)
        table.Delete();
    // The loop has no Next: each Delete must itself bring the following row under the cursor, and
    // the last one must set Eof. One more Delete on the empty table raises.
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_FALSE(MessageOf([&] { table.Delete(); }).isEmpty());
}

TEST_F(DbClientDataSet, MisuseIsRefusedWithAClearMessage) {
    EXPECT_EQ(MessageOf([&] { table.setIndexName("semIndice"); }),
              "O índice 'semIndice' não existe no conjunto de dados 'cdsCtrlAces'.");
    EXPECT_EQ(MessageOf([&] { table.AddIndex("porCodigo", "CDCODIGO"); }),
              "O campo 'CDCODIGO' do índice 'porCodigo' não existe no conjunto de dados 'cdsCtrlAces'.");
    EXPECT_EQ(MessageOf([&] { table.CreateDataSet(); }),
              "Não é possível realizar esta operação com o conjunto de dados 'cdsCtrlAces' aberto.");
    EXPECT_EQ(MessageOf([&] { table.setRecNo(1); }),
              "O registro 1 não existe: o conjunto de dados 'cdsCtrlAces' tem 0 registros.");
    // The refused setIndexName must leave the index in use as it was.
    EXPECT_EQ(table.IndexName(), "cdsCtrlAcesIndex");

    // This set has no object name, so its message names none.
    TClientDataSet withoutFields;
    EXPECT_EQ(MessageOf([&] { withoutFields.CreateDataSet(); }),
              "Não é possível criar o conjunto de dados: nenhum campo foi definido.");
    EXPECT_FALSE(withoutFields.Active());
}

} // namespace
