#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

// The paper bins (input trays) of a CUPS printer, as the CUPS server reports them (without a server,
// or for a printer it does not know, a printer has no bins).
namespace CupsBins {

struct Bin
{
    QString name;    // as the printer's description names it (else CUPS, else the keyword)
    QString keyword; // the media-source value a print job takes
    int id = 0;      // the bin number: the old Windows number where the keyword has one, else 256 and up
};

QList<Bin> list(const QString &printer);
// The keyword of bin id on printer, empty when it has none.
QString keyword(const QString &printer, int id);
// The bin number of a media-source keyword at position index of a printer's list.
int idOf(const QString &keyword, int index);

} // namespace CupsBins

// Whether the CUPS server takes print jobs.
namespace CupsQueues {

// Whether the printer takes jobs now: a queue set to refuse them does not; a paused queue takes
// them and keeps them. True for a printer the server does not know (printing then fails itself).
bool acceptsJobs(const QString &printer);
// Whether the last request this thread made to the server succeeded: right after a job was sent,
// whether the server took the job.
bool lastRequestSucceeded();
// The server's text for the last request of this thread that failed; empty when it succeeded.
QString lastRequestAnswer();

struct QueueState
{
    bool known = false;     // the server knows the printer
    bool accepting = true;  // it takes jobs
    bool paused = false;    // it keeps the jobs it takes (stopped)
    QString reason;         // its state message, else its state reasons, else the server's answer
};
// The printer's state as the server tells it now.
QueueState stateOf(const QString &printer);

} // namespace CupsQueues

KELVORA_MODEL_API_END
