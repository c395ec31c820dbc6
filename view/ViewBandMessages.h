#pragma once
// Numbers of the private messages through which commands show their work
// in the view beyond those named in commands/CommandMessages.h (32801-32803,
// 32811, 32853, 32863, 32875, 32902, 32903, 32906).

#include "platform/core/Types.h"

constexpr UINT VM_FLASH_ENTITY_LIST = 33009;    // 0x80F1: wParam CObList*, lParam ms (0: 100)
constexpr UINT VM_POINT_MARKER = 33231;         // 0x81CF: wParam CDoublePoint*, lParam nonzero: invalidate
constexpr UINT VM_INVALIDATE_CROSS_LINES = 33000; // 0x80E8: wParam CObList* of CSymConnect
constexpr UINT VM_SHOW_TEXT_INPUT = 32818;      // 0x8032: wParam CDoublePoint* (world)
constexpr UINT VM_READ_TEXT_INPUT = 32820;      // 0x8034: wParam buffer, lParam its size
constexpr UINT VM_GET_TEXT_INPUT = 32959;       // 0x80BF: answers the box
constexpr UINT VM_ZOOM_OUT_AT_POINT = 33769;    // 0x83E9: wParam CDoublePoint* centre
constexpr UINT VM_CIRCUIT_GROUP_MENU = 33086;   // 0x813E: wParam the group's command id
constexpr UINT VM_INVALIDATE_FEEDBACK_ENTITY = 33724; // 0x83BC: wParam a line or circle
