<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a Moscow flat: the record's fields for the controls of the panel. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <adapters>
      <adapter control="eAddr">
        <xsl:attribute name="text">
          <xsl:choose>
            <!-- An advert of the regions names its place from the region down; one abroad, its country first. -->
            <xsl:when test="region_id">
              <xsl:for-each select="okrug_name[../country_id != 140] | rgn_name | place_name | street_name">
                <xsl:if test="string(.)">
                  <xsl:if test="position() > 1">, </xsl:if>
                  <xsl:value-of select="."/>
                </xsl:if>
              </xsl:for-each>
              <xsl:if test="string(bldaddr)">, д. <xsl:value-of select="bldaddr"/></xsl:if>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="street_name"/>
              <xsl:if test="string(bldaddr)">, д. <xsl:value-of select="bldaddr"/></xsl:if>
              <xsl:if test="string(metro_name)"> (м. <xsl:value-of select="metro_name"/>)</xsl:if>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </adapter>
      <adapter control="cbPhones" id="0">
        <item id="0" caption="{phones}"/>
      </adapter>
      <adapter control="mmComment" text="{cm_fmt}"/>
      <!-- The sale mark kept for the advert in the local-edit layer: the index of the box's item. -->
      <adapter control="cbSaleMark">
        <xsl:attribute name="id">
          <xsl:choose>
            <xsl:when test="sale_mark = 1 or sale_mark = 2 or sale_mark = 3"><xsl:value-of select="number(sale_mark)"/></xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </adapter>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
