#pragma once

#include "mailing/model/mailingstore.h"
#include "platform/modelapi.h"
#include "platform/notice.h"
#include "platform/storedrowsmodel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The merge text rows of one envelope or label set-up, as the grid vsfContents shows them: a
// hidden set-up id, the Print tick, the sort name (Search, not editable), the Freeze tick and the
// merged text (Text, several lines). Every edit is written to its row at once, by the row's key.
// For a stationery document (vsfNames) the columns are StationeryID and PartyGroupID (hidden),
// Print, LookUp, Freeze and Name, and the rows are those of its merge party (or its attending ones).
struct MergeTextRow
{
    qint64 key = 0;
    qint32 setupId = 0;
    qint32 partyGroupId = 0;
    bool print = false;
    QString lookUp;
    bool freeze = false;
    QVariant label;
};

class MergeTextModel : public StoredRowsModel<MergeTextRow>
{
    Q_OBJECT
public:
    enum class Owner { Envelope, Label, Stationery };

    // The column keys of the envelope and label grids, in order.
    static const QStringList &keys();
    static int column(const QString &key);
    // The column keys of this model's grid, in order, and the column of a key (-1: none).
    const QStringList &columnKeys() const;
    int columnOf(const QString &key) const;

    MergeTextModel(Owner owner, QObject *parent = nullptr);

    // Reads the rows of the set-up on the connection (kept for the writes), ordered by LookUp.
    void load(Connection &connection, qint32 setupId);
    // Reads the rows of a stationery document that the names grid shows (Owner::Stationery).
    void loadStationery(Connection &connection, const MailingStore::StationeryNames &names);
    // Unbinds: no rows.
    void unbind();
    bool isBound() const { return m_connection != nullptr; }

    // The number of rows whose Print is ticked.
    int tickedCount() const;
    // Ticks or unticks every row (one statement); when that failed, nothing is changed and what
    // the user is to read comes back.
    std::optional<Notice> setAllPrinted(bool print);

    // The content font, colour and alignment the Text column shows; nullopt shows the grid's own.
    struct TextFormat
    {
        QFont font;
        QColor colour;
        bool centred = false;
    };
    void setTextFormat(const std::optional<TextFormat> &format);
    const std::optional<TextFormat> &textFormat() const { return m_format; }
    void setAlignment(bool centred);
    // Whether each row shows only the first line of its text.
    void setFirstLineOnly(bool firstLine);
    bool firstLineOnly() const { return m_firstLineOnly; }

    // The row's stored values.
    QVariant label(int row) const { return m_rows.at(row).label; }
    bool printed(int row) const { return m_rows.at(row).print; }
    bool frozen(int row) const { return m_rows.at(row).freeze; }

    // A stored text as its box shows it (lines separated by LF) and a text from the box as it is
    // stored (lines separated by CR LF).
    static QString shownText(const QString &label);
    static QString storedText(const QString &shown);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A cell's write failed and wrote nothing: the words the screen shows (the grid's own, in place
    // of editFailed).
    void refused(const Notice &notice);
    // After the user changed a row's Print tick (the write succeeded).
    void printEdited(bool ticked);

private:
    enum class Field { SetupId, PartyGroup, Print, LookUp, Freeze, Text };
    Field field(int column) const;
    using Row = MergeTextRow;
    bool write(int row, const QString &column, const QVariant &value);
    MailingStore::Paper paper() const;

    Owner m_owner;
    qint32 m_setupId = 0;
    MailingStore::StationeryNames m_names;
    std::optional<TextFormat> m_format;
    bool m_firstLineOnly = false;
};

KELVORA_MODEL_API_END
