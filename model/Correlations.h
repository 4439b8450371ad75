// The spray correlations, evaluated over the state in the order written, in
// 80-bit reals, powers as exp(b ln a). Each result is stored as soon as it is
// computed, so a fault leaves the earlier results in place.
#pragma once

#include "model/SprayState.h"

// Nozzle exit velocity and flows, target footprint, Weber and Reynolds numbers
// and the Sauter mean diameter (Estes & Mudawar 1995).
void ComputeHydrodynamics(SprayState& state);

// Critical heat flux of a saturated spray (Estes & Mudawar 1995).
void ComputeCriticalHeatFlux(SprayState& state);

// Nucleate-boiling curve (Cho & Ponzel 1997) at superheats 1, 2, 4, ... C until
// the flux passes the CHF (at most 15 points), the flux at 10 C superheat and
// the design goal point.
void ComputeBoilingCurve(SprayState& state);
