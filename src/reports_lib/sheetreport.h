#pragma once

#include "platform/busycursor.h"
#include "reports_lib/contract.h"

#include <optional>

// A report that prints copies at the positions of a sheet (labels, envelopes, cards): no margins,
// no bands but the detail, which prints one copy a position, and under every copy the spacer, a
// group footer that takes the next copy down to its place on the sheet. The busy cursor shows from
// the start of a run to its end. The caller sets the sheet by property name.
class SheetReport : public ContractReport
{
public:
    bool run() override;

protected:
    SheetReport(const QString &definitionName);

    // The footer under every copy (gfSpace); its height is the room to the next row of copies.
    Engine::Section &spacer() const { return *m_spacer; }
    // The cursor is back before a message or at the end of the run.
    void endBusy() { m_busy.reset(); }
    void reportEnd() override;

private:
    Engine::Section *m_spacer = nullptr;
    std::optional<BusyCursor> m_busy;
};
