#include "modules/bulkticket/bulkticketform.h"

#include <gtest/gtest.h>

TEST(BulkTicketFormPlaceholder, Builds)
{
    SUCCEED();
}
