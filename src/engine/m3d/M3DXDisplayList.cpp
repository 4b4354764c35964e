/*
 * Frees the three geometry arrays the list owns; null ones are allowed.
 */
#include "engine/m3d/M3DXDisplayList.h"

CM3DXDisplayList::~CM3DXDisplayList()
{
    delete[] m_pIndices;
    delete[] m_pPositions;
    delete[] m_pUVs;
}
