/*
 * Hands out the one CodingGlobal, built on the first call.
 */
#include "display/blocks/CodingGlobal.h"

CodingGlobal& CodingGlobal::getInstance() {
    static CodingGlobal instance;
    return instance;
}
