// SPDX-License-Identifier: MIT
// The registry: one line per structure type that has a descriptor, the
// descriptor itself at the end of the type's file (kType<N>Descriptor).
// Adding a type adds its line here; nothing else lists types.
#pragma once

// clang-format off
#define VELTRAC_REGISTERED_TYPES(X)                                                                \
    X(0)   /* BIOS Information: identity/type0_bios.cpp */                                        \
    X(1)   /* System Information: identity/type1_system.cpp */                                    \
    X(2)   /* Baseboard Information: board/type2_base_board.cpp */                                \
    X(3)   /* System Enclosure or Chassis: board/type3_enclosure.cpp */                           \
    X(4)   /* Processor Information: memory/type4_processor.cpp */                                \
    X(5)   /* Memory Controller Information: memory/type5_memory_controller.cpp */                \
    X(6)   /* Memory Module Information: memory/type6_memory_module.cpp */                        \
    X(7)   /* Cache Information: memory/type7_cache.cpp */                                        \
    X(8)   /* Port Connector Information: board/type8_port_connector.cpp */                       \
    X(9)   /* System Slots: board/type9_system_slots.cpp */                                       \
    X(10)  /* On Board Devices Information: board/type10_onboard_devices.cpp */                   \
    X(11)  /* OEM Strings: identity/type11_oem_strings.cpp */                                     \
    X(12)  /* System Configuration Options: identity/type12_config_options.cpp */                 \
    X(13)  /* BIOS Language Information: identity/type13_bios_language.cpp */                     \
    X(14)  /* Group Associations: board/type14_group_associations.cpp */                          \
    X(15)  /* System Event Log: management/type15_event_log.cpp */                                \
    X(16)  /* Physical Memory Array: memory/type16_memory_array.cpp */                            \
    X(17)  /* Memory Device: memory/type17_memory_device.cpp */                                   \
    X(18)  /* 32-Bit Memory Error Information: memory/type18_memory_error.cpp */                  \
    X(19)  /* Memory Array Mapped Address: memory/type19_array_mapped_address.cpp */              \
    X(20)  /* Memory Device Mapped Address: memory/type20_device_mapped_address.cpp */            \
    X(21)  /* Built-in Pointing Device: management/type21_pointing_device.cpp */                  \
    X(22)  /* Portable Battery: management/type22_portable_battery.cpp */                         \
    X(23)  /* System Reset: management/type23_system_reset.cpp */                                 \
    X(24)  /* Hardware Security: management/type24_hardware_security.cpp */                       \
    X(25)  /* System Power Controls: management/type25_power_controls.cpp */                      \
    X(26)  /* Voltage Probe: management/type26_voltage_probe.cpp */                               \
    X(27)  /* Cooling Device: management/type27_cooling_device.cpp */                             \
    X(28)  /* Temperature Probe: management/type28_temperature_probe.cpp */                       \
    X(29)  /* Electrical Current Probe: management/type29_current_probe.cpp */                    \
    X(30)  /* Out-of-Band Remote Access: management/type30_remote_access.cpp */                   \
    X(31)  /* Boot Integrity Services Entry Point: management/type31_boot_integrity.cpp */        \
    X(32)  /* System Boot Information: identity/type32_boot_information.cpp */                    \
    X(33)  /* 64-Bit Memory Error Information: memory/type33_memory_error64.cpp */                \
    X(34)  /* Management Device: management/type34_management_device.cpp */                       \
    X(35)  /* Management Device Component: management/type35_management_component.cpp */          \
    X(36)  /* Management Device Threshold Data: management/type36_threshold_data.cpp */           \
    X(37)  /* Memory Channel: memory/type37_memory_channel.cpp */                                 \
    X(38)  /* IPMI Device Information: management/type38_ipmi_device.cpp */                      \
    X(39)  /* System Power Supply: management/type39_power_supply.cpp */                          \
    X(40)  /* Additional Information: identity/type40_additional_information.cpp */               \
    X(41)  /* Onboard Devices Extended Information: board/type41_onboard_devices_extended.cpp */  \
    X(42)  /* Management Controller Host Interface: management/type42_host_interface.cpp */       \
    X(43)  /* TPM Device: management/type43_tpm_device.cpp */                                     \
    X(44)  /* Processor Additional Information: memory/type44_processor_additional.cpp */         \
    X(45)  /* Firmware Inventory Information: identity/type45_firmware_inventory.cpp */           \
    X(46)  /* String Property: identity/type46_string_property.cpp */                             \
    X(126) /* Inactive: markers/type126_inactive.cpp */                                           \
    X(127) /* End-of-Table: markers/type127_end_of_table.cpp */
// clang-format on

// The vendor structures: one line per (vendor, type) descriptor, the
// descriptor at the end of its file in src/types/vendor/
// (kVendor<Name>Type<N>Descriptor), by vendor, then type.
// clang-format off
#define VELTRAC_REGISTERED_VENDOR_TYPES(X) \
    X(kVendorAcerType170Descriptor) /* vendor/acer_type170_hotkey_function.cpp */ \
    X(kVendorDellType177Descriptor) /* vendor/dell_type177_bios_flags.cpp */ \
    X(kVendorDellType212Descriptor) /* vendor/dell_type212_indexed_io.cpp */ \
    X(kVendorDellType218Descriptor) /* vendor/dell_type218_token_interface.cpp */ \
    X(kVendorHpType194Descriptor) /* vendor/hp_type194_super_io.cpp */ \
    X(kVendorHpType197Descriptor) /* vendor/hp_type197_processor_information.cpp */ \
    X(kVendorHpType199Descriptor) /* vendor/hp_type199_microcode_patches.cpp */ \
    X(kVendorHpType203Descriptor) /* vendor/hp_type203_device_correlation.cpp */ \
    X(kVendorHpType204Descriptor) /* vendor/hp_type204_rack_locator.cpp */ \
    X(kVendorHpType209Descriptor) /* vendor/hp_type209_pxe_nic.cpp */ \
    X(kVendorHpType212Descriptor) /* vendor/hp_type212_cru.cpp */ \
    X(kVendorHpType216Descriptor) /* vendor/hp_type216_version_indicator.cpp */ \
    X(kVendorHpType219Descriptor) /* vendor/hp_type219_proliant_information.cpp */ \
    X(kVendorHpType221Descriptor) /* vendor/hp_type221_iscsi_nic.cpp */ \
    X(kVendorHpType224Descriptor) /* vendor/hp_type224_trusted_module.cpp */ \
    X(kVendorHpType230Descriptor) /* vendor/hp_type230_power_supply.cpp */ \
    X(kVendorHpType233Descriptor) /* vendor/hp_type233_pxe_nic.cpp */ \
    X(kVendorHpType236Descriptor) /* vendor/hp_type236_backplane_fru.cpp */ \
    X(kVendorHpType237Descriptor) /* vendor/hp_type237_dimm_vendor.cpp */ \
    X(kVendorHpType238Descriptor) /* vendor/hp_type238_usb_port.cpp */ \
    X(kVendorHpType239Descriptor) /* vendor/hp_type239_usb_device.cpp */ \
    X(kVendorHpType240Descriptor) /* vendor/hp_type240_inventory_record.cpp */ \
    X(kVendorHpType242Descriptor) /* vendor/hp_type242_hard_drive_inventory.cpp */ \
    X(kVendorHpType245Descriptor) /* vendor/hp_type245_extension_board.cpp */ \
    X(kVendorLenovoType131Descriptor) /* vendor/lenovo_type131_thinkvantage.cpp */ \
    X(kVendorLenovoType135Descriptor) /* vendor/lenovo_type135_device_presence.cpp */ \
    X(kVendorLenovoType140Descriptor) /* vendor/lenovo_type140_embedded_controller.cpp */
// clang-format on
