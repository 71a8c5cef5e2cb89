#include "widgets/printdialogworkarounds.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/ppd.h>

namespace {

constexpr auto cupsJobOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

template <typename T>
T *printDialogChild(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

} // namespace

namespace PrintDialogWorkarounds {

QStringList jobOptions(QPrinter &device)
{
    return device.printEngine() ? device.printEngine()->property(cupsJobOptionsKey).toStringList() : QStringList();
}

void setJobOptions(QPrinter &device, const QStringList &options)
{
    if (device.printEngine())
        device.printEngine()->setProperty(cupsJobOptionsKey, options);
}

QComboBox *printerList(QPrintDialog &dialog)
{
    return printDialogChild<QComboBox>(dialog, "printers");
}

QLineEdit *fileNameField(QPrintDialog &dialog)
{
    return printDialogChild<QLineEdit>(dialog, "filename");
}

QWidget *listOfPagesChoice(QPrintDialog &dialog)
{
    return printDialogChild<QWidget>(dialog, "pagesRadioButton");
}

QLineEdit *listOfPagesField(QPrintDialog &dialog)
{
    return printDialogChild<QLineEdit>(dialog, "pagesLineEdit");
}

QComboBox *paperList(QDialog &properties)
{
    return printDialogChild<QComboBox>(properties, "pageSizeCombo");
}

QWidget *propertiesContent(QDialog &properties)
{
    QLayout *layout = properties.layout();
    QLayoutItem *first = layout && layout->count() > 0 ? layout->itemAt(0) : nullptr;
    QWidget *content = first ? first->widget() : nullptr;
    return content && !qobject_cast<QDialogButtonBox *>(content) ? content : nullptr;
}

QComboBox *printerOptionList(QDialog &properties, const char *keyword)
{
    for (QComboBox *list : properties.findChildren<QComboBox *>()) {
        const QVariant option = list->property("_q_ppd_option");
        if (!option.isValid() || !QByteArray(option.metaType().name()).contains("ppd_option"))
            continue;
        const auto *described = *static_cast<const ppd_option_t *const *>(option.constData());
        if (described && qstrcmp(described->keyword, keyword) == 0)
            return list;
    }
    return nullptr;
}

} // namespace PrintDialogWorkarounds
