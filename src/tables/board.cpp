// Display texts of the board, enclosure and connector structures (types 2,
// 3, 8, 9, 10 and 14), in the order of their types.

#include "veltrac.h"

// Type 2: Base Board

// Type 3: System Enclosure

// Type 8: Port Connector

// Type 9: System Slots

// Type 10: On Board Devices

// Type 14: Group Associations
