/*
 * Holds the pointer to the registered table; registering null brings the default one back.
 */
#include "engine/TextTable.h"

namespace {

CTextTable g_defaultTextTable;
CTextTable* g_pTextTable = nullptr;

} // namespace

CTextTable* GetTextTable()
{
    return g_pTextTable ? g_pTextTable : &g_defaultTextTable;
}

void SetTextTable(CTextTable* table)
{
    g_pTextTable = table;
}
