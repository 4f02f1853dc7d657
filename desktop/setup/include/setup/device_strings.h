// The installer's string-table entries that its device operations show (res/device_strings.rc
// holds the texts; the installer's resource script includes it).
#pragma once

#define IDS_FILE_NOT_FOUND 1            // "Файл не найден:" followed by the path
#define IDS_SETUP_ERROR 2               // the caption of the installer's error boxes
#define IDS_CANNOT_DELETE_FILE 5        // "... %s" with the device path
#define IDS_CANNOT_CREATE_DEVICE_FILE 38
#define IDS_DEVICE_WRITE_ERROR 39
#define IDS_DEVICE_WRITE_ERROR_MEMORY 40  // the write failed for lack of memory (device error 112)
#define IDS_REGISTRY_WORK 31            // the status while a component's registry file is worked on
#define IDS_REGISTRY_SET 32             // followed by the registry file's line being written
#define IDS_REGISTRY_DELETE 33          // followed by the registry file's line being removed
