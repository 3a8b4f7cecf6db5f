#pragma once
// Each subsystem registers its own pages and item editors with the panel views; RegisterPanelPages
// calls these once.

void RegisterAnalysisPages();   // analysis/gui/AnalysisPages.cpp
void RegisterSourcePages();     // sources/gui/SourcePages.cpp
void RegisterMeshSetupPages();  // meshsetup/gui/MeshSetupPages.cpp
void RegisterResultPages();     // results/gui/ResultPages.cpp
