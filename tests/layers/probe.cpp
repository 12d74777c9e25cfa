// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled by the layers test as a file of one layer with PROBE_INCLUDE set to one header.
#include PROBE_INCLUDE
