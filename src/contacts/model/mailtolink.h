#pragma once

#include "platform/modelapi.h"

#include <QString>
#include <QUrl>

KELVORA_MODEL_API_BEGIN

// The mail link handed to the desktop's mail program: "mailto:" + the To addresses + "?subject=" +
// the subject (one blank when there is none), then "&cc=" and "&bcc=" with their addresses when
// there are any. Every part loses its outer blanks and is percent-encoded as UTF-8; letters, digits,
// "-", ".", "_", "~" and the address characters "@", ";" and "," stay as they are, so "&", "#", "?",
// "+", "%" and blanks in a subject reach the mail program as typed.
namespace MailtoLink {

// The percent-encoded link text (ASCII only).
QString build(const QString &to, const QString &subject, const QString &cc, const QString &bcc);
// The same as an address for the shell.
QUrl url(const QString &to, const QString &subject, const QString &cc, const QString &bcc);

// One part of the link, encoded as above.
QString encodePart(const QString &text);

} // namespace MailtoLink

KELVORA_MODEL_API_END
