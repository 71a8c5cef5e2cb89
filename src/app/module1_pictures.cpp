#include "app/module1_pictures.h"

#include "platform/cdbconnection.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "version.h"
#include "widgets/notices.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// The chosen file name, kept between uses within a run.
QString &lastPictureFile()
{
    static QString name;
    return name;
}

QImage decode(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw Module1::InvalidPicture(reader.errorString());
    return image;
}

void unexpected(qint64 number, const QString &description)
{
    Notices::tellFailure(QStringLiteral("An unexpected error has occured: \nError Number: ")
                             + QString::number(number, 16).toUpper() + QStringLiteral("\nError Description: ") + description,
                         Prompts::Icon::Warning, Version::productNameText());
}

} // namespace

namespace Module1 {

InvalidPicture::InvalidPicture(const QString &decoderDescription)
    : std::runtime_error(QStringLiteral("File does not appear to be a valid image file...\r\n\r\n").toStdString()
                         + decoderDescription.toStdString()),
      m_description(QStringLiteral("File does not appear to be a valid image file...\r\n\r\n") + decoderDescription)
{
}

QString temporaryPicturePath()
{
    return CDBConnection::dataFolder() + QStringLiteral("/TempPic.jpg");
}

void LoadPictureFile(QLabel *pictureControl, const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        pictureControl->setPixmap(QPixmap());
        return;
    }
    const QImage image = decode(path);
    pictureControl->setPixmap(QPixmap::fromImage(image));
}

void SelectPictureForField(QLabel *pictureControl, EditRecordset &recordset, const QString &fieldName)
{
    const QString chosen = Prompts::current()
                               .openFile(QStringLiteral("Select Picture..."), lastPictureFile(),
                                         QStringLiteral("Image Files (*.jpg, *.bmp, *.gif) (*.jpg *.bmp *.gif)"))
                               .trimmed();
    if (chosen.isEmpty())
        return; // Cancel
    lastPictureFile() = chosen;
    // Only an existing file replaces what the column holds.
    if (!QFileInfo(chosen).isFile())
        return;
    try {
        LoadPictureFile(pictureControl, chosen);
    } catch (const InvalidPicture &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Warning, Version::productNameText());
        return;
    }
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    file.close();
    recordset.setValue(fieldName, bytes);
    recordset.update();
}

void ShowPictureFromField(QLabel *pictureControl, EditRecordset &recordset, const QString &fieldName,
                          QLabel *defaultPictureControl)
{
    const QString scratch = temporaryPicturePath();
    if (QFile::exists(scratch))
        QFile::remove(scratch);

    qint64 size = 0;
    if (recordset.recordCount() > 0 && !recordset.eof()) {
        const QVariant stored = recordset.value(fieldName);
        const QByteArray bytes = stored.isNull() ? QByteArray() : stored.toByteArray();
        QFile file(scratch);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            unexpected(qint64(file.error()), file.errorString());
            return;
        }
        // Copied in chunks of 1000 bytes.
        for (qsizetype at = 0; at < bytes.size(); at += 1000) {
            const QByteArray chunk = bytes.mid(at, 1000);
            if (file.write(chunk) != chunk.size()) {
                unexpected(qint64(file.error()), file.errorString());
                return;
            }
        }
        file.close();
        size = bytes.size();
    }

    if (size >= 1) {
        try {
            const QImage image = decode(scratch);
            pictureControl->setPixmap(QPixmap::fromImage(image));
        } catch (const InvalidPicture &error) {
            // The stored bytes stay as they are; the picture on show is left alone.
            Notices::tellFailure(error.description(), Prompts::Icon::Warning, Version::productNameText());
            return;
        }
        QFile::remove(scratch);
        return;
    }
    QFile::remove(scratch);
    if (defaultPictureControl)
        pictureControl->setPixmap(defaultPictureControl->pixmap());
    else
        pictureControl->setPixmap(QPixmap());
}

} // namespace Module1
