#pragma once
// Tools > Mesh info... and Tools > Output info...: the two information dialogs, run modally
// whatever view is active.

class CCommandTarget;
class CTOLVDoc;
class QWidget;

void RegisterInfoCommands(CCommandTarget& target, CTOLVDoc& doc, QWidget* parent);
