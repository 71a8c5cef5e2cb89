#include "app/model/gridrows.h"

namespace GridRows {

int rowAfterRemoval(int count, int removed)
{
    if (count < 2 || removed < 0 || removed >= count)
        return -1;
    if (removed == 0)
        return 0;
    return removed - 1; // the last row's neighbour above is the new last row
}

} // namespace GridRows
