/*
 * Builds a mailto link from four texts, encoding each on its own so that a typed "&" or "?" cannot
 * start a new field, and turns the finished text into a QUrl.
 */
#include "contacts/model/mailtolink.h"

#include <QByteArray>

namespace MailtoLink {

QString encodePart(const QString &text)
{
    // QByteArray::toPercentEncoding keeps the unreserved characters and the ones it is given.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral("@;,")));
}

QString build(const QString &to, const QString &subject, const QString &cc, const QString &bcc)
{
    const QString trimmedSubject = subject.trimmed();
    QString link = QStringLiteral("mailto:") + encodePart(to.trimmed()) + QStringLiteral("?subject=")
                   + encodePart(trimmedSubject.isEmpty() ? QStringLiteral(" ") : trimmedSubject);
    if (const QString c = cc.trimmed(); !c.isEmpty())
        link += QStringLiteral("&cc=") + encodePart(c);
    if (const QString b = bcc.trimmed(); !b.isEmpty())
        link += QStringLiteral("&bcc=") + encodePart(b);
    return link;
}

QUrl url(const QString &to, const QString &subject, const QString &cc, const QString &bcc)
{
    // The text is already encoded and ASCII: toLatin1 loses nothing, and fromEncoded keeps "%26"
    // from becoming "%2526".
    return QUrl::fromEncoded(build(to, subject, cc, bcc).toLatin1(), QUrl::StrictMode);
}

} // namespace MailtoLink
