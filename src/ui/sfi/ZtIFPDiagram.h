#pragma once

class TFlowDiagram;

// Draws the classification tree: the blocks "n0" to "n22", the stem lines ("n0x" ...) and side
// lines ("n0l", "n0r" ...) of the test nodes with their fixed branch labels, and the title block
// "DiagTitle".
void ZtBuildIFPDiagram(TFlowDiagram &diagram);
// Node texts, stem texts and title in the session language.
void ZtLocalizeIFPDiagram(TFlowDiagram &diagram);
