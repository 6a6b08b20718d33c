#pragma once
// The context menu of the slot buttons.
class MainWindow;

// A right click on 音效1..音效120, 停止 (141) or 继续 (142) records the slot in current_slot and pops
// the menu "菜单" up at the pointer: 添加快捷键, 删除快捷键, 添加音效, 删除音效. The effect buttons also
// take audio files dropped onto them.
void connect_effect_editing(MainWindow& window);
