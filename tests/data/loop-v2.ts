! Magnetic loop, impedance in ohms
[Version] 2.0
# kHz Z RI R 50
[Number of Ports] 1
[Number of Frequencies] 3
[Reference] 75
[Network Data]
3500 25 -40
3600 75 0
3700 150 75
[End]
