#pragma once

#include "widgets/screensapi.h"

#include <Qt>

KELVORA_SCREENS_API_BEGIN

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QString;
class QVBoxLayout;

// The frame of a small modal dialog: a window with only its title and a close button, sized to
// what it holds, and the row of its "&OK" and "&Cancel" buttons.
namespace SmallDialog {

// Makes the dialog such a window of the given kind (Qt::Tool or Qt::Dialog) and gives it the
// column its content is laid out in.
QVBoxLayout *setUp(QDialog *dialog, const QString &objectName, Qt::WindowType kind = Qt::Tool);

enum class RowAlignment { Centred, Right };
// Adds the buttons cmdButton(0) "&OK", the default one, and cmdButton(1) "&Cancel", which rejects
// the dialog, in a row below the content.
void addOkCancel(QDialog *dialog, QBoxLayout *layout, QPushButton *(&buttons)[2], RowAlignment alignment);

// The button is enabled only while the box holds more than blanks.
void enableWhileFilled(QPushButton *button, QLineEdit *box);

} // namespace SmallDialog

KELVORA_SCREENS_API_END
