#pragma once

#include "widgets/screensapi.h"

#include <QString>

#include <stdexcept>

KELVORA_SCREENS_API_BEGIN

class EditRecordset;
class QLabel;

// Pictures kept in database fields (the holiday-card occasion's card image): the column holds the
// image file's bytes unchanged; a label shows them.
namespace Module1 {

// An image that could not be decoded: "File does not appear to be a valid image file..." with the
// decoder's own description below a blank line.
class InvalidPicture : public std::runtime_error
{
public:
    explicit InvalidPicture(const QString &decoderDescription);
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

// The user picks an image file; the control shows it and the column of the current row receives
// its bytes, and the row is saved. Cancel changes nothing; a file that is not an image is reported
// and changes nothing.
void SelectPictureForField(QLabel *pictureControl, EditRecordset &recordset, const QString &fieldName);
// The control shows the image in the file; an empty path or a missing file clears it. A file that
// is not an image throws InvalidPicture and leaves the control as it was.
void LoadPictureFile(QLabel *pictureControl, const QString &path);
// The control shows the picture stored in the current row's column, or the default control's
// picture (or nothing) when the column is empty. Stored bytes that do not decode are reported and
// kept: the column is never changed here.
void ShowPictureFromField(QLabel *pictureControl, EditRecordset &recordset, const QString &fieldName,
                          QLabel *defaultPictureControl = nullptr);

// The scratch file the stored bytes pass through while shown.
QString temporaryPicturePath();

} // namespace Module1

KELVORA_SCREENS_API_END
