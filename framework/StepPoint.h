#pragma once

// The points between two steps of a restore, a purge or an attachment's replacement at which the
// files and the database stand in a state that the next start must finish or undo by itself. A
// test proves that of every point by naming it in the environment variable QV_KILL_AT_STEP
// (counted from 1 in the order the process reaches them): the process then ends itself there as
// a kill would.
namespace StepPoint {

void Reached();

} // namespace StepPoint
